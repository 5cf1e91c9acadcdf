// RemoveUnusedVertices: the used vertices in ascending order, from marks in a rank table or, for
// objects with many more vertices than face corners, from the face indices sorted with KeySort;
// the survivors move down over the gaps and the faces are renumbered by rank.

#include <algorithm>
#include <cassert>

#include "meshops/cleanup.h"
#include "meshops/pair_sort.h"

namespace varnel::meshops {

std::uint32_t RemoveUnusedVertices(mesh::MeshStore& mesh, platform::Services& services, math::Vec3* vertices) {
  return RemoveUnusedVertices(mesh, services, vertices, nullptr);
}

std::uint32_t RemoveUnusedVertices(mesh::MeshStore& mesh, platform::Services& services, math::Vec3* vertices, math::Vec3* companion) {
  services.progress.Message("Remove unused vertices ..");
  if (vertices == nullptr) vertices = mesh.vertices.data();
  if (companion == vertices) companion = nullptr;

  const std::size_t index_count = 3 * static_cast<std::size_t>(mesh.face_count);
  const std::size_t v_count = mesh.vertex_count;
  mesh::Face* faces = mesh.faces.data();
  if (index_count == 0) {
    mesh.vertex_count = 0;
    services.progress.Clear();
    return 0;
  }

  // The result is fixed: the used indices in ascending order, each face index replaced by its
  // rank among them. When a rank table of V entries is no larger than the sorted copy and its
  // scratch area (V <= 6F), marking the used indices gives that set without the sort.
  if (v_count <= 2 * index_count) {
    platform::Block<std::uint32_t> rank = services.memory.ObtainElements<std::uint32_t>(v_count);
    std::uint32_t* r = rank.data();
    for (std::size_t f = 0; f < mesh.face_count; ++f)
      for (int c = 0; c < 3; ++c) {
        assert(faces[f][c] < v_count);
        r[faces[f][c]] = 1;
      }
    std::uint32_t used = 0;
    for (std::size_t v = 0; v < v_count; ++v) {
      if (!r[v]) continue;
      // used <= v: every read is at or above every write made so far.
      vertices[used] = vertices[v];
      if (companion) companion[used] = companion[v];
      r[v] = used++;
    }
    for (std::size_t f = 0; f < mesh.face_count; ++f)
      for (int c = 0; c < 3; ++c) faces[f][c] = r[faces[f][c]];
    mesh.vertex_count = used;
    services.progress.Clear();
    return used;
  }

  platform::Block<std::uint32_t> sorted = services.memory.ObtainElements<std::uint32_t>(index_count);
  platform::Block<std::uint32_t> scratch = services.memory.ObtainElements<std::uint32_t>(index_count);
  std::uint32_t* keys = sorted.data();
  for (std::size_t f = 0; f < mesh.face_count; ++f)
    for (int c = 0; c < 3; ++c) keys[3 * f + c] = faces[f][c];
  KeySort(keys, scratch.data(), index_count);

  // The distinct used indices, ascending, at the front of the sorted copy.
  const std::size_t used = static_cast<std::size_t>(std::unique(keys, keys + index_count) - keys);
  assert(keys[used - 1] < v_count);

  // keys[k] >= k and ascending, so every read is at or above every write made so far.
  for (std::size_t k = 0; k < used; ++k) {
    vertices[k] = vertices[keys[k]];
    if (companion) companion[k] = companion[keys[k]];
  }

  // New index = rank among the used indices: a direct table in the (now free) scratch area when
  // the largest index fits in it, otherwise a binary search in the sorted list.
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
