// The sequence of the splitting commands: whole and partial splits, the seams the partial one
// leaves mended, and the inside-vertex mode; the frame's geometry played by the fixture.

#include "app/split_sequence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/vector_ops.h"
#include "meshops/command_fixture.h"

namespace varnel::app {
namespace {

using meshops::RefreshDerived;
using meshops::RefreshMode;
using meshops::SplitMode;
using meshops::TessellateOptions;
using meshops::TessellateResult;
using meshops::TextureMapping;
using test::CommandFixture;

struct SequenceRun {
  CommandFixture t;
  math::Mat3 view = test::TurnedView(20, 40, 7, 200.0f);  // a frame's, centred in a 640 x 480 view
  TextureMapping mapping;
  TessellateResult Run(TessellateOptions o) {
    o.view_transform = view;
    o.view_centre_x = 320;
    o.view_centre_y = 240;
    t.Project(view, 320, 240);
    TurnNormals();
    o.screen_vertices = t.screen;
    o.rotated_face_normals = t.rotated_face_normals;
    return RunSplitSequence(t.mesh, t.services, o, mapping);
  }
  // RotatedFaceNormals as a frame leaves them; a face seen exactly edge-on gets +0.
  void TurnNormals() {
    math::Mat3 rotation = view;
    math::ScaleMat3(rotation, 1.0f / 200.0f);
    t.rotated_face_normals.resize(t.mesh.face_count);
    for (std::uint32_t f = 0; f < t.mesh.face_count; ++f) {
      math::Vec3 n = math::Transform(rotation, t.mesh.face_normals[f]);
      if (std::fabs(n.z) < 1e-6f) n.z = 0.0f;
      t.rotated_face_normals[f] = n;
    }
  }
};

TEST(RunSplitSequence, ClosedObjectSplitTwiceHasSixteenTimesTheFaces) {
  SequenceRun s;
  const test::Generated torus = test::Torus(6, 4);  // 48 faces, closed
  s.t.Set(torus.vertices, torus.faces);
  RefreshDerived(s.t.mesh, s.t.services, s.mapping, RefreshMode::Full);
  for (int pass = 1; pass <= 2; ++pass) {
    const std::uint32_t v = s.t.mesh.vertex_count, f = s.t.mesh.face_count, u = s.t.mesh.edge_count;
    EXPECT_EQ(s.Run({}).split_count, f);
    EXPECT_EQ(s.t.mesh.face_count, 4 * f) << pass;
    EXPECT_EQ(s.t.mesh.vertex_count, v + u) << pass;       // every edge gave a used midpoint
    EXPECT_EQ(s.t.mesh.edge_count, 2 * u + 3 * f) << pass;  // halves, and three inside each face
    const test::EdgeUse use = test::CountEdgeUse(s.t.mesh);
    EXPECT_EQ(use.open, 0) << pass;
    EXPECT_EQ(use.bad, 0) << pass;
  }
  EXPECT_EQ(s.t.mesh.face_count, 16u * 48u);
}

TEST(RunSplitSequence, AreaSplitMendsTheFaceAcrossTheSharedEdge) {
  // A (0, 1, 2) lies inside the area, B (1, 3, 2) reaches out of it at 3: A splits into four, and
  // B, which borders it along 1-2, splits in two at that edge's midpoint.
  //   2--------3
  //   | A /  B/
  //   |  /   /
  //   | /   /
  //   0----1
  SequenceRun s;
  s.view = test::Identity();
  s.t.Set({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {3, 2, 0}}, {{{0, 1, 2}}, {{1, 3, 2}}});
  TessellateOptions o;
  o.area_only = true;
  o.area_first = {319.5f, 239.5f};  // screen positions: the view centre is (320, 240)
  o.area_second = {322.5f, 242.5f};
  EXPECT_EQ(s.Run(o).split_count, 1u);
  EXPECT_EQ(s.t.mesh.face_count, 6u);
  EXPECT_EQ(s.t.mesh.vertex_count, 7u);  // the two unused midpoints of B's other edges are gone
  const test::EdgeUse use = test::CountEdgeUse(s.t.mesh);
  EXPECT_EQ(use.bad, 0);
  EXPECT_EQ(use.open, 6);  // A's two outer edges in halves, B's two outer edges whole: no T-junction
  for (std::uint32_t f = 0; f < s.t.mesh.face_count; ++f) EXPECT_GT(test::SignedArea(s.t.mesh, f), 0) << f;
}

TEST(RunSplitSequence, FacingSideSplitOfACubeStaysClosed) {
  // Seen head on, only the front face (two triangles) faces the viewer; the four side faces each
  // have one triangle along the front square's edges, split in two by the crack repair.
  SequenceRun s;
  s.view = test::Identity();
  math::ScaleMat3(s.view, 200.0f);
  const test::Generated cube = test::Cube();
  s.t.Set(cube.vertices, cube.faces);
  RefreshDerived(s.t.mesh, s.t.services, s.mapping, RefreshMode::Full);
  TessellateOptions o;
  o.positive_only = true;
  EXPECT_EQ(s.Run(o).split_count, 2u);
  EXPECT_EQ(s.t.mesh.face_count, 12u - 2u + 8u + 4u);
  EXPECT_EQ(s.t.mesh.vertex_count, 8u + 5u);  // four edge midpoints and the diagonal's
  const test::EdgeUse use = test::CountEdgeUse(s.t.mesh);
  EXPECT_EQ(use.open, 0);
  EXPECT_EQ(use.bad, 0);
}

TEST(RunSplitSequence, InsideVertexModeWithoutCollidedEdgesChangesNothing) {
  SequenceRun s;
  const test::Generated cube = test::Cube();
  s.t.Set(cube.vertices, cube.faces);
  RefreshDerived(s.t.mesh, s.t.services, s.mapping, RefreshMode::Full);
  const std::vector<mesh::Face> before = test::CanonicalFaces(s.t.mesh);
  const std::vector<math::Vec3> positions = test::VerticesOf(s.t.mesh);
  s.t.mesh.inside_vertex_marks = s.t.memory.Obtain<std::uint8_t>(1);  // every vertex inside
  s.t.mesh.collided_edge_marks = s.t.memory.Obtain<std::uint8_t>(s.t.mesh.edge_count / 8 + 32);
  TessellateOptions o;
  o.mode = SplitMode::InsideVertex;
  EXPECT_EQ(s.Run(o).split_count, 0u);
  EXPECT_EQ(s.t.mesh.vertex_count, 8u);
  EXPECT_EQ(test::CanonicalFaces(s.t.mesh), before);
  for (std::uint32_t v = 0; v < 8; ++v) {
    EXPECT_NEAR(s.t.mesh.vertices[v].x, positions[v].x, 1e-5f) << v;
    EXPECT_NEAR(s.t.mesh.vertices[v].y, positions[v].y, 1e-5f) << v;
    EXPECT_NEAR(s.t.mesh.vertices[v].z, positions[v].z, 1e-5f) << v;
  }
}

TEST(RunSplitSequence, InsideVertexModeRefinesOnlyWhereBothMarksMeet) {
  // Vertex 0 of the cube inside, and one of its edges collided: the faces at 0 with that edge
  // split, the crack repair closes the seams, and the object stays closed.
  SequenceRun s;
  const test::Generated cube = test::Cube();
  s.t.Set(cube.vertices, cube.faces);
  RefreshDerived(s.t.mesh, s.t.services, s.mapping, RefreshMode::Full);
  const std::uint32_t v0 = 0;
  s.t.mesh.inside_vertex_marks = s.t.memory.Obtain<std::uint8_t>(1);
  s.t.mesh.inside_vertex_marks[0] = static_cast<std::uint8_t>(0xFF & ~(1u << v0));
  s.t.mesh.collided_edge_marks = s.t.memory.Obtain<std::uint8_t>(s.t.mesh.edge_count / 8 + 32);
  std::uint32_t e = 0;
  while (s.t.mesh.edge_list[e].lower != v0) ++e;
  s.t.mesh.collided_edge_marks[e / 8] = static_cast<std::uint8_t>(1u << (e % 8));
  const mesh::Edge marked = s.t.mesh.edge_list[e];
  std::uint32_t expected = 0;  // the faces that have the marked edge (all have vertex 0)
  for (std::uint32_t f = 0; f < 12; ++f) {
    const mesh::Face& face = s.t.mesh.faces[f];
    int hits = 0;
    for (int k = 0; k < 3; ++k) hits += face[k] == marked.lower || face[k] == marked.higher;
    expected += hits == 2;
  }
  TessellateOptions o;
  o.mode = SplitMode::InsideVertex;
  EXPECT_EQ(s.Run(o).split_count, expected);
  EXPECT_GT(s.t.mesh.face_count, 12u);
  const test::EdgeUse use = test::CountEdgeUse(s.t.mesh);
  EXPECT_EQ(use.bad, 0);
  EXPECT_EQ(use.open, 0);
}

}  // namespace
}  // namespace varnel::app
