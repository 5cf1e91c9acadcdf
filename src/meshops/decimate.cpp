// Decimate through meshoptimizer's simplifier: the faces as one index list, the vertices as
// they are (its position remap treats vertices split at one position as a seam to keep).

#include <algorithm>
#include <cmath>
#include <new>

#include <meshoptimizer.h>

#include "mesh/mesh_arrays.h"
#include "meshops/repairs.h"

namespace varnel::meshops {

DecimateResult Decimate(MeshStore& mesh, Services& services, double ratio) {
  DecimateResult result;
  const std::uint32_t f_count = mesh.face_count;
  result.faces_before = result.faces_after = f_count;
  if (f_count == 0 || mesh.vertex_count == 0 || !(ratio > 0) || ratio >= 1) return result;
  services.progress.Message("Decimate ..");
  const std::size_t index_count = 3 * static_cast<std::size_t>(f_count);
  const auto target_faces = static_cast<std::size_t>(std::llround(ratio * f_count));
  Block<std::uint32_t> destination = services.memory.ObtainElements<std::uint32_t>(index_count);
  static_assert(sizeof(Face) == 3 * sizeof(unsigned int) && sizeof(Vec3) == 3 * sizeof(float));
  std::size_t kept = index_count;
  try {
    // No error bound: the ratio decides; the error reached is reported.
    kept = meshopt_simplify(destination.data(), reinterpret_cast<const unsigned int*>(mesh.faces.data()), index_count,
                            &mesh.vertices.data()->x, mesh.vertex_count, sizeof(Vec3), 3 * target_faces, 1.0f,
                            meshopt_SimplifyLockBorder, &result.error);
  } catch (const std::bad_alloc&) {
    // The simplifier's own work areas: a failure like any other allocation's.
    throw MemoryFailure();
  }
  const auto new_f = static_cast<std::uint32_t>(kept / 3);
  if (new_f < f_count) {
    Block<Face> faces = services.memory.ObtainElements<Face>(new_f, mesh::kFaceArraySpareBytes);
    std::copy(destination.data(), destination.data() + kept, reinterpret_cast<std::uint32_t*>(faces.data()));
    mesh.faces = std::move(faces);
    mesh.face_count = new_f;
    result.faces_after = new_f;
  } else {
    result.error = 0;
  }
  services.progress.Clear();
  return result;
}

}  // namespace varnel::meshops
