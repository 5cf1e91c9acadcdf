// RemoveUnusedVertices: the face indices sorted with KeySort give the used vertices in order;
// the survivors move down over the gaps and the faces are renumbered by rank.

#include <algorithm>
#include <cassert>

#include "meshops/cleanup.h"
#include "meshops/pair_sort.h"

namespace varnel::meshops {

std::uint32_t RemoveUnusedVertices(MeshStore& mesh, Services& services, Vec3* vertices) {
  return RemoveUnusedVertices(mesh, services, vertices, nullptr);
}

std::uint32_t RemoveUnusedVertices(MeshStore& mesh, Services& services, Vec3* vertices, Vec3* companion) {
  services.progress.Message("Remove unused vertices ..");
  if (vertices == nullptr) vertices = mesh.vertices.data();
  if (companion == vertices) companion = nullptr;

  const std::size_t index_count = 3 * static_cast<std::size_t>(mesh.face_count);
  if (index_count == 0) {
    mesh.vertex_count = 0;
    services.progress.Clear();
    return 0;
  }
  Block<std::uint32_t> sorted = services.memory.ObtainElements<std::uint32_t>(index_count);
  Block<std::uint32_t> scratch = services.memory.ObtainElements<std::uint32_t>(index_count);
  std::uint32_t* keys = sorted.data();
  Face* faces = mesh.faces.data();
  for (std::size_t f = 0; f < mesh.face_count; ++f)
    for (int c = 0; c < 3; ++c) keys[3 * f + c] = faces[f][c];
  KeySort(keys, scratch.data(), index_count);

  // The distinct used indices, ascending, at the front of the sorted copy.
  std::size_t used = 1;
  for (std::size_t k = 1; k < index_count; ++k)
    if (keys[k] != keys[used - 1]) keys[used++] = keys[k];
  assert(keys[used - 1] < mesh.vertex_count);

  // keys[k] >= k and ascending, so every read is at or above every write made so far.
  for (std::size_t k = 0; k < used; ++k) {
    vertices[k] = vertices[keys[k]];
    if (companion) companion[k] = companion[keys[k]];
  }

  // New index = rank among the used indices: a direct table in the (now free) scratch area when
  // the largest index fits in it, which holds for every object whose vertices are mostly used;
  // otherwise a binary search in the sorted list.
  if (keys[used - 1] < index_count) {
    std::uint32_t* rank = scratch.data();
    for (std::size_t k = 0; k < used; ++k) rank[keys[k]] = static_cast<std::uint32_t>(k);
    for (std::size_t f = 0; f < mesh.face_count; ++f)
      for (int c = 0; c < 3; ++c) faces[f][c] = rank[faces[f][c]];
  } else {
    for (std::size_t f = 0; f < mesh.face_count; ++f)
      for (int c = 0; c < 3; ++c)
        faces[f][c] = static_cast<std::uint32_t>(std::lower_bound(keys, keys + used, faces[f][c]) - keys);
  }

  mesh.vertex_count = static_cast<std::uint32_t>(used);
  services.progress.Clear();
  return mesh.vertex_count;
}

}  // namespace varnel::meshops
