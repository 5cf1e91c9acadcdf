// Tessellate: every chosen face split into four at its edge midpoints, in screen space, the
// result taken back to object space through the inverse of the view.

#include "meshops/tessellate.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "math/vector_ops.h"
#include "mesh/mesh_arrays.h"
#include "meshops/grown_count.h"
#include "meshops/mark_bits.h"
#include "meshops/screen_area.h"
#include "meshops/vertex_edge_incidence.h"

namespace varnel::meshops {
namespace {

// The tests of one face before its edges are looked up; every corner is below V.
bool Chosen(const mesh::MeshStore& mesh, const TessellateOptions& o, std::uint32_t f) {
  const mesh::Face& face = mesh.faces[f];
  // All three corners must lie inside, so a face that straddles the border of the area is left
  // whole.
  if (o.area_only)
    for (int k = 0; k < 3; ++k) {
      const math::Vec3& p = o.screen_vertices[face[k]];
      if (!InsideArea(p.x, p.y, o.area_first, o.area_second)) return false;
    }
  // One inside corner is enough here. The collided edge this mode also asks for is checked in
  // Tessellate, once the edge numbers are known.
  if (o.mode == SplitMode::InsideVertex && !IsInsideVertex(mesh, face[0]) && !IsInsideVertex(mesh, face[1]) &&
      !IsInsideVertex(mesh, face[2]))
    return false;
  // Tests the sign bit rather than z < 0, so a normal z of -0 passes and +0 does not.
  if (o.positive_only && !std::signbit(o.rotated_face_normals[f].z)) return false;
  return true;
}

// Checks the array sizes before anything is obtained, since Chosen and the midpoint loop index
// these arrays without checks of their own.
bool CanSplit(const mesh::MeshStore& mesh, const TessellateOptions& o) {
  if (o.mode == SplitMode::InsideVertex && (!mesh.inside_vertex_marks.held() || !mesh.collided_edge_marks.held()))
    return false;
  if (o.screen_vertices.size() < mesh.vertex_count || !mesh.faces.holds(mesh.face_count)) return false;
  if (o.positive_only && o.rotated_face_normals.size() < mesh.face_count) return false;
  return EdgeListUsable(mesh);
}

}  // namespace

// Works in new blocks and touches the mesh only in the closing assignments, so an early return or
// a failed allocation leaves it as it was.
TessellateResult Tessellate(mesh::MeshStore& mesh, platform::Services& services, const TessellateOptions& options) {
  if (!CanSplit(mesh, options)) return {};
  math::Mat3 inverse;
  if (!math::InverseMat3(options.view_transform, inverse)) return {};

  const std::uint32_t v_count = mesh.vertex_count, f_count = mesh.face_count, u_count = mesh.edge_count;
  // Summed in 64 bits, so that GrownCount sees the true total and not a wrapped one.
  const std::uint32_t new_v = GrownCount(std::uint64_t{v_count} + u_count);
  // Room for the case where every face splits: one stays in place and three are appended.
  const std::uint32_t face_room = GrownCount(4 * std::uint64_t{f_count});
  platform::Block<math::Vec3> vertices = services.memory.ObtainElements<math::Vec3>(new_v, mesh::kVertexSpareBytes);
  platform::Block<mesh::Face> faces = services.memory.ObtainElements<mesh::Face>(face_room, mesh::kFaceArraySpareBytes);

  const EdgeFinder edge_finder(mesh, services.memory);

  const math::Vec3* screen = options.screen_vertices.data();
  std::copy(screen, screen + v_count, vertices.data());
  for (std::uint32_t e = 0; e < u_count; ++e) {
    const math::Vec3& a = screen[mesh.edge_list[e].lower];
    const math::Vec3& b = screen[mesh.edge_list[e].higher];
    // Every edge gets its midpoint, so the vertex number follows from the edge alone: with V = 8,
    // edge 3 gives vertex 11. Two split faces that share an edge therefore share the new vertex as
    // well.
    vertices[v_count + e] = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
  }
  std::copy(mesh.faces.data(), mesh.faces.data() + f_count, faces.data());

  std::uint32_t appended = f_count;
  for (std::uint32_t f = 0; f < f_count; ++f) {
    const mesh::Face face = mesh.faces[f];
    // Has to come before Chosen, which uses the corners as indices into the screen vertices.
    if (face[0] >= v_count || face[1] >= v_count || face[2] >= v_count) continue;
    if (!Chosen(mesh, options, f)) continue;
    std::uint32_t edge[3];
    bool found = true, collided = false;
    for (int k = 0; k < 3 && found; ++k) {
      // Edge k runs from corner k to the next, so edge[2] closes the face from corner 2 to corner
      // 0. The loop stops at a missing edge and leaves the later entries unset, so they may be
      // read only when found is true.
      edge[k] = edge_finder.Find(face[k], face[(k + 1) % 3]);
      found = edge[k] != kNoEdge;
      collided = collided || (found && IsCollidedEdge(mesh, edge[k]));
    }
    if (!found || (options.mode == SplitMode::InsideVertex && !collided)) continue;
    const std::uint32_t m01 = v_count + edge[0], m12 = v_count + edge[1], m20 = v_count + edge[2];
    // With V = 3 and edges 0, 1, 2, face (0, 1, 2) becomes (0, 3, 5), and (3, 4, 5), (3, 1, 4),
    // (4, 2, 5) are appended.
    faces[f] = mesh::Face{{face[0], m01, m20}};
    faces[appended++] = mesh::Face{{m01, m12, m20}};
    faces[appended++] = mesh::Face{{m01, face[1], m12}};
    faces[appended++] = mesh::Face{{m12, face[2], m20}};
  }

  const float cx = static_cast<float>(options.view_centre_x), cy = static_cast<float>(options.view_centre_y);
  // The centre was added after the view transform, so it comes off before the inverse is applied.
  // The old vertices make this round trip too and may come back with small rounding differences.
  for (std::uint32_t v = 0; v < new_v; ++v) {
    vertices[v].x -= cx;
    vertices[v].y -= cy;
  }
  math::TransformArray(inverse, vertices.data(), vertices.data(), new_v);

  // The edge list and edge_count still describe the faces before the split and have to be rebuilt
  // before they are used with the new ones.
  mesh.vertices = std::move(vertices);
  mesh.faces = std::move(faces);
  mesh.vertex_count = new_v;
  mesh.face_count = appended;
  // Each split appends three faces: growing from 10 to 16 means 2 were split.
  return {true, (appended - f_count) / 3};
}

}  // namespace varnel::meshops
