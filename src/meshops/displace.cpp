// Displace: one texel per vertex, read where the vertex's texture coordinates point.

#include "meshops/displace.h"

#include <cmath>

namespace varnel::meshops {
namespace {

// Moves vertices in place along their normals by the brightness of one texel each. A single check
// up front covers all inputs; if it fails, the loop is skipped and 0 is returned.
constexpr std::uint32_t kTexelMask = 512 * 512 - 1;  // the index wraps, as in the texture fillers

}  // namespace

std::uint32_t Displace(mesh::MeshStore& mesh, platform::Services& services, const DisplaceOptions& options) {
  services.progress.Message("Making displacement ..");
  const std::uint32_t v_count = mesh.vertex_count;
  // The non-zero factor test also guards the division that makes k.
  const bool ready = options.texture != nullptr && options.factor != 0 && mesh.vertices.holds(v_count) &&
                     mesh.texture_coords.holds(v_count) && mesh.vertex_normals.holds(v_count) &&
                     (!options.positive_only || options.rotated_vertex_normals.size() >= v_count);
  std::uint32_t moved = 0;
  if (ready) {
    const float k = 1.0f / static_cast<float>(options.factor);
    for (std::uint32_t i = 0; i < v_count; ++i) {
      const mesh::TexCoord16 t = mesh.texture_coords[i];
      // Going through 16 bits keeps a negative coordinate small: u = -1 with v = 0 reads texel
      // 65535, which is row 127, column 511.
      const std::uint32_t u = static_cast<std::uint16_t>(t.u), v = static_cast<std::uint16_t>(t.v);
      const std::uint32_t texel = options.texture[(v * 512 + u) & kTexelMask];
      if ((texel & 0x00FFFFFFu) == options.colour_key) continue;
      if (options.positive_only && !std::signbit(options.rotated_vertex_normals[i].z)) continue;
      // A grey texel of 128 per channel sums to 384, which at factor 5800 gives a shift of about
      // 0.066.
      const float d = static_cast<float>((texel & 0xFF) + ((texel >> 8) & 0xFF) + ((texel >> 16) & 0xFF)) * k;
      const math::Vec3& n = mesh.vertex_normals[i];
      math::Vec3& p = mesh.vertices[i];
      p = {p.x + d * n.x, p.y + d * n.y, p.z + d * n.z};
      ++moved;
    }
  }
  services.progress.Clear();
  return moved;
}

}  // namespace varnel::meshops
