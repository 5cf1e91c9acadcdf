// RemoveInsideVertexFaces: the faces at each inside vertex walked in face order, through lists of
// the faces at every vertex, until one with a collided edge.

#include "meshops/inside_vertex_faces.h"

#include "meshops/cleanup.h"
#include "meshops/grouped_items.h"
#include "meshops/mark_bits.h"
#include "meshops/vertex_edge_incidence.h"

namespace varnel::meshops {
namespace {

bool HasCollidedEdge(const mesh::MeshStore& mesh, const EdgeFinder& edge_finder, const mesh::Face& face) {
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t e = edge_finder.Find(face[k], face[(k + 1) % 3]);
    if (e != kNoEdge && IsCollidedEdge(mesh, e)) return true;
  }
  return false;
}

}  // namespace

std::uint32_t RemoveInsideVertexFaces(mesh::MeshStore& mesh, platform::Services& services) {
  if (!mesh.inside_vertex_marks.held() || !mesh.collided_edge_marks.held() || !EdgeListUsable(mesh)) return 0;
  const std::uint32_t v_count = mesh.vertex_count;
  std::uint32_t first_inside = 0;
  while (first_inside < v_count && !IsInsideVertex(mesh, first_inside)) ++first_inside;
  if (first_inside == v_count) return 0;

  // One entry per face at each of its distinct corners.
  const GroupedItems vertex_faces =
      GroupByKey(services.memory, v_count, mesh.face_count, [&mesh, v_count](std::uint32_t f, std::uint32_t* keys) {
        const mesh::Face& face = mesh.faces[f];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
          const std::uint32_t c = face[k];
          if (c < v_count && (k == 0 || c != face[0]) && (k < 2 || c != face[1])) keys[n++] = c;
        }
        return n;
      });

  const EdgeFinder edge_finder(mesh, services.memory);
  mesh::Face* faces = mesh.faces.data();
  std::uint32_t deleted = 0;
  for (std::uint32_t v = first_inside; v < v_count; ++v) {
    if (!IsInsideVertex(mesh, v)) continue;
    for (const std::uint32_t f : vertex_faces.Of(v)) {
      mesh::Face& face = faces[f];
      // A face deleted at an earlier inside vertex now names only that vertex.
      if (face[0] != v && face[1] != v && face[2] != v) continue;
      if (HasCollidedEdge(mesh, edge_finder, face)) break;
      face = mesh::Face{{v, v, v}};
      ++deleted;
    }
  }
  CompactFaces(mesh, services);
  return deleted;
}

}  // namespace varnel::meshops
