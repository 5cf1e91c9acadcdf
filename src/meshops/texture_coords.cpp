// Texture coordinates: planar projections scaled by the texture scale, or spherical angles.

#include <cmath>
#include <numbers>

#include "meshops/refresh.h"

namespace varnel::meshops {

std::int16_t RoundToTexel(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 32767.0f) return 32767;
  if (value <= -32768.0f) return -32768;
  // Round half to even, independent of the floating-point rounding mode.
  const double x = value;
  const double below = std::floor(x);
  const double fraction = x - below;
  double rounded = below;
  // fmod keeps the sign of below, so an odd negative floor yields -1; comparing with 0 covers both
  // signs. For -0.5 the floor is -1, odd, and the result is 0.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
  return static_cast<std::int16_t>(rounded);
}

void ComputeTextureCoords(mesh::MeshStore& mesh, const TextureMapping& mapping) {
  const float k = 0.5f * mapping.scale;
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  constexpr float kPi = std::numbers::pi_v<float>;
  for (std::uint32_t i = 0; i < mesh.vertex_count; ++i) {
    const math::Vec3& p = mesh.vertices[i];
    mesh::TexCoordF t;
    switch (mapping.projection) {
      case TextureProjection::PlanarXY:
        t = {p.x * k + 256.0f, p.y * k + 256.0f};
        break;
      case TextureProjection::PlanarYZ:
        t = {p.y * k + 256.0f, p.z * k + 256.0f};
        break;
      case TextureProjection::PlanarZY:
        t = {p.z * k + 256.0f, p.y * k + 256.0f};
        break;
      case TextureProjection::Spherical:
      default: {
        const float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // atan2(x, z) spans a full turn, so u stays within 128 to 384. distance is at least |y|,
        // which holds the second angle to a quarter of pi and v to 192 to 320. The origin gives
        // (256, 256).
        t = {256.0f + 256.0f * std::atan2(p.x, p.z) / kTwoPi, 256.0f + 256.0f * std::atan2(p.y, distance) / kPi};
        break;
      }
    }
    mesh.float_texture_coords[i] = t;
    mesh.texture_coords[i] = mesh::TexCoord16{RoundToTexel(t.u), RoundToTexel(t.v)};
  }
}

}  // namespace varnel::meshops
