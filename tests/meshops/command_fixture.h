// Test support for the mesh commands: a mesh with its services and the steps the tests repeat, a
// unit cube, and the checks that tell a closed, consistently wound mesh.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "../support/mesh_services.h"
#include "math/vector_ops.h"
#include "mesh/mesh_store.h"
#include "mesh_builders.h"
#include "meshops/edge_list.h"

namespace varnel::test {

// A MeshServices with the steps the command tests repeat.
struct CommandFixture : MeshServices {
  // The object with every array obtained for it, and its EdgeList built; the progress record
  // starts afresh.
  void Set(const std::vector<math::Vec3>& vertices, const std::vector<mesh::Face>& faces) {
    SetMesh(mesh, memory, vertices, faces);
    mesh.edge_count = meshops::BuildEdgeList(mesh, services);
    progress = RecordingProgress{};
  }
  // The screen positions a frame makes: Vertices x view_transform + (centre_x, centre_y, 0).
  void Project(const math::Mat3& view_transform, float centre_x, float centre_y) {
    screen.resize(mesh.vertex_count);
    for (std::uint32_t v = 0; v < mesh.vertex_count; ++v) {
      const math::Vec3 p = math::Transform(view_transform, mesh.vertices[v]);
      screen[v] = {p.x + centre_x, p.y + centre_y, p.z};
    }
  }
  std::vector<math::Vec3> screen;                // the frame's ScreenVertices, for the commands that read them
  std::vector<math::Vec3> rotated_face_normals;  // and its RotatedFaceNormals and RotatedVertexNormals,
  std::vector<math::Vec3> rotated_vertex_normals;  // where a test gives them
};

inline math::Mat3 Identity() { return math::Mat3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

// A ViewTransform like a frame's: EulerMatrix of the three angles, scaled by the zoom.
inline math::Mat3 TurnedView(math::AngleIndex ax, math::AngleIndex ay, math::AngleIndex az, float zoom) {
  math::SinCosTable table;
  math::FillSinCosTable(table);
  math::Mat3 m = math::EulerMatrix(table, ax, ay, az);
  math::ScaleMat3(m, zoom);
  return m;
}

// The cube -1..1 with every face wound so that (B - A) x (C - B) points outwards.
//
//      6-------7        z grows towards the back: the front face 0 1 3 2 lies at z = -1,
//     /|      /|        facing a viewer who looks along +z.
//    2-------3 |
//    | 4-----|-5
//    |/      |/
//    0-------1
inline Generated Cube() {
  Generated g;
  for (int i = 0; i < 8; ++i)
    g.vertices.push_back({(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
  // Each quad a b c d runs clockwise seen from outside in this frame (x right, y up, z away).
  const std::uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    g.faces.push_back({{q[0], q[1], q[2]}});
    g.faces.push_back({{q[0], q[2], q[3]}});
  }
  return g;
}

// A face with its smallest index first, winding kept: equal triangles compare equal.
inline mesh::Face Canonical(mesh::Face f) {
  while (f[0] > f[1] || f[0] > f[2]) f = mesh::Face{{f[1], f[2], f[0]}};
  return f;
}
inline std::vector<mesh::Face> CanonicalFaces(const mesh::MeshStore& mesh) {
  std::vector<mesh::Face> faces = FacesOf(mesh);
  for (mesh::Face& f : faces) f = Canonical(f);
  std::sort(faces.begin(), faces.end(),
            [](const mesh::Face& a, const mesh::Face& b) { return std::lexicographical_compare(a.v, a.v + 3, b.v, b.v + 3); });
  return faces;
}

// How the faces use their edges: `open` counts undirected edges used by one face only, `bad`
// counts directed edges used twice (two faces wound against each other) and edges used by more
// than two faces. A closed, consistently wound mesh without T-junctions has both 0.
struct EdgeUse {
  int open = 0;
  int bad = 0;
};
inline EdgeUse CountEdgeUse(const mesh::MeshStore& mesh) {
  // Per undirected edge (lower, higher): the uses running lower to higher, and higher to lower.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<int, int>> uses;
  for (std::uint32_t f = 0; f < mesh.face_count; ++f)
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = mesh.faces[f][k], b = mesh.faces[f][(k + 1) % 3];
      auto& u = uses[{std::min(a, b), std::max(a, b)}];
      ++(a < b ? u.first : u.second);
    }
  EdgeUse use;
  for (const auto& [edge, u] : uses) {
    if (u.first + u.second == 1) ++use.open;
    if (u.first > 1 || u.second > 1) ++use.bad;
  }
  return use;
}

// Twice the signed area of face f in the xy plane of the vertices (positive: counter-clockwise).
inline float SignedArea(const mesh::MeshStore& mesh, std::uint32_t f) {
  const math::Vec3& a = mesh.vertices[mesh.faces[f][0]];
  const math::Vec3& b = mesh.vertices[mesh.faces[f][1]];
  const math::Vec3& c = mesh.vertices[mesh.faces[f][2]];
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace varnel::test
