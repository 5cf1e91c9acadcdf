// MakeSeries: both halves built in fresh arrays, installed together.

#include "meshops/make_series.h"

#include <algorithm>
#include <utility>

#include "mesh/mesh_arrays.h"
#include "meshops/grown_count.h"

namespace varnel::meshops {

bool MakeSeries(MeshStore& mesh, Services& services, std::span<const Vec3> screen, float spacing) {
  const std::uint32_t v_count = mesh.vertex_count, f_count = mesh.face_count;
  if (screen.size() < v_count || !mesh.faces.holds(f_count)) return false;
  const std::uint32_t new_v = GrownCount(2 * std::uint64_t{v_count});
  const std::uint32_t new_f = GrownCount(2 * std::uint64_t{f_count});
  Block<Vec3> vertices = services.memory.ObtainElements<Vec3>(new_v, mesh::kVertexSpareBytes);
  Block<Face> faces = services.memory.ObtainElements<Face>(new_f, mesh::kFaceArraySpareBytes);

  std::copy(screen.data(), screen.data() + v_count, vertices.data());
  for (std::uint32_t v = 0; v < v_count; ++v) vertices[v_count + v] = {screen[v].x + spacing, screen[v].y, screen[v].z};
  std::copy(mesh.faces.data(), mesh.faces.data() + f_count, faces.data());
  for (std::uint32_t f = 0; f < f_count; ++f) {
    const Face& face = mesh.faces[f];
    faces[f_count + f] = Face{{face[0] + v_count, face[1] + v_count, face[2] + v_count}};
  }

  mesh.vertices = std::move(vertices);
  mesh.faces = std::move(faces);
  mesh.vertex_count = new_v;
  mesh.face_count = new_f;
  return true;
}

}  // namespace varnel::meshops
