// MakeSeries: both halves built in fresh arrays, installed together.

#include "meshops/make_series.h"

#include <algorithm>
#include <utility>

#include "mesh/mesh_arrays.h"
#include "meshops/grown_count.h"

namespace varnel::meshops {

bool MakeSeries(mesh::MeshStore& mesh, platform::Services& services, std::span<const math::Vec3> screen, float spacing) {
  const std::uint32_t v_count = mesh.vertex_count, f_count = mesh.face_count;
  // Just the first v_count screen positions are read, so extra ones are ignored, while a shorter
  // span would be read past its end.
  if (screen.size() < v_count || !mesh.faces.holds(f_count)) return false;
  // Doubled in 64 bits so the product cannot wrap before GrownCount tests it: 2^31 vertices would
  // come out as 0 in 32 bits.
  const std::uint32_t new_v = GrownCount(2 * std::uint64_t{v_count});
  const std::uint32_t new_f = GrownCount(2 * std::uint64_t{f_count});
  platform::Block<math::Vec3> vertices = services.memory.ObtainElements<math::Vec3>(new_v, mesh::kVertexSpareBytes);
  platform::Block<mesh::Face> faces = services.memory.ObtainElements<mesh::Face>(new_f, mesh::kFaceArraySpareBytes);

  std::copy(screen.data(), screen.data() + v_count, vertices.data());
  for (std::uint32_t v = 0; v < v_count; ++v) vertices[v_count + v] = {screen[v].x + spacing, screen[v].y, screen[v].z};
  std::copy(mesh.faces.data(), mesh.faces.data() + f_count, faces.data());
  for (std::uint32_t f = 0; f < f_count; ++f) {
    const mesh::Face& face = mesh.faces[f];
    // With V = 4, face {0, 1, 2} becomes {4, 5, 6}, the shifted copies of the same corners.
    faces[f_count + f] = mesh::Face{{face[0] + v_count, face[1] + v_count, face[2] + v_count}};
  }

  // The old faces are read until here, so the installation must follow both loops.
  mesh.vertices = std::move(vertices);
  mesh.faces = std::move(faces);
  mesh.vertex_count = new_v;
  mesh.face_count = new_f;
  return true;
}

}  // namespace varnel::meshops
