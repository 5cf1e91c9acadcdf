// Tessellate: the split of the chosen faces and its way back to object space.

#include "meshops/tessellate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/vector_ops.h"
#include "meshops/command_fixture.h"

namespace varnel::meshops {
namespace {

using test::CommandFixture;

void ExpectNear(const math::Vec3& got, const math::Vec3& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// A turned and zoomed view like a frame's, centred in a 640 x 480 view.
math::Mat3 SomeView() { return test::TurnedView(20, 40, 7, 200.0f); }

TessellateOptions WholeIn(const math::Mat3& view, std::int32_t cx, std::int32_t cy) {
  TessellateOptions o;
  o.view_transform = view;
  o.view_centre_x = cx;
  o.view_centre_y = cy;
  return o;
}

// The options on the fixture's frame geometry: its screen positions and turned face normals.
TessellateOptions Seen(const CommandFixture& t, TessellateOptions o) {
  o.screen_vertices = t.screen;
  o.rotated_face_normals = t.rotated_face_normals;
  return o;
}

//   2
//   | `.        The midpoints: 3 of 0-1, 4 of 0-2, 5 of 1-2 (the EdgeList order).
//   4   5
//   |     `.
//   0---3---1
TEST(Tessellate, SingleTriangleGivesFourFacesOnTheMidpoints) {
  CommandFixture t;
  const std::vector<math::Vec3> corners = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  t.Set(corners, {{{0, 1, 2}}});
  const math::Mat3 view = SomeView();
  t.Project(view, 320, 240);

  const TessellateResult r = Tessellate(t.mesh, t.services, Seen(t, WholeIn(view, 320, 240)));
  EXPECT_TRUE(r.replaced);
  EXPECT_EQ(r.split_count, 1u);
  EXPECT_EQ(t.mesh.vertex_count, 6u);
  EXPECT_EQ(test::FacesOf(t.mesh), (std::vector<mesh::Face>{{{0, 3, 4}}, {{3, 5, 4}}, {{3, 1, 5}}, {{5, 2, 4}}}));
  // Back in object space through the inverse of the view the screen positions were made with.
  const std::vector<math::Vec3> expected = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (std::size_t v = 0; v < expected.size(); ++v)
    ExpectNear(t.mesh.vertices[v], expected[v], 1e-4f, "vertex " + std::to_string(v));
}

TEST(Tessellate, ChoosesFacesByAreaSideAndMarks) {
  // Two triangles side by side in screen space (identity view): A = (0, 1, 2) on the left, B =
  // (1, 3, 2) on the right.
  //   2--------3
  //   | A /  B/
  //   |  /   /
  //   | /   /
  //   0----1
  const std::vector<math::Vec3> corners = {{10, 10, 0}, {30, 10, 0}, {10, 30, 0}, {40, 30, 0}};
  struct Case {
    const char* name;
    TessellateOptions options;
    float normal_z_a, normal_z_b;   // RotatedFaceNormals z of A and B
    bool marks;                     // both mark sets exist
    std::uint8_t inside;            // InsideVertexMarks byte: a clear bit marks an inside vertex
    std::uint8_t collided;          // CollidedEdgeMarks byte
    std::uint32_t expected_splits;
    bool expected_a_split;
  };
  TessellateOptions area = WholeIn(test::Identity(), 0, 0);
  area.area_only = true;
  area.area_first = {31, 31};  // corners in either order; A's corners lie in 9 .. 31, B's 3 does not ...
  area.area_second = {9, 9};
  TessellateOptions area_edge = area;
  area_edge.area_first = {30, 31};  // ... but the upper bound is left out: x = 30 is outside
  TessellateOptions side = WholeIn(test::Identity(), 0, 0);
  side.positive_only = true;
  TessellateOptions inside = WholeIn(test::Identity(), 0, 0);
  inside.mode = SplitMode::InsideVertex;
  // The edges are (0,1) (0,2) (1,2) (1,3) (2,3): bit 2 is the shared diagonal, bit 0 A's bottom.
  const std::vector<Case> cases = {
      {"whole", WholeIn(test::Identity(), 0, 0), 1, 1, false, 0, 0, 2, true},
      {"area holds A only", area, 1, 1, false, 0, 0, 1, true},
      {"area's upper bound excluded", area_edge, 1, 1, false, 0, 0, 0, false},
      {"side: A faces the viewer", side, -1, 1, false, 0, 0, 1, true},
      {"side: -0 has its sign bit set", side, 1, -0.0f, false, 0, 0, 1, false},
      {"side: +0 does not", side, 0.0f, 1, false, 0, 0, 0, false},
      {"inside: no marks", inside, 1, 1, false, 0, 0, 0, false},
      {"inside: vertex 0 inside, A's bottom collided", inside, 1, 1, true, 0xFE, 0x01, 1, true},
      {"inside: vertex 3 inside, diagonal collided", inside, 1, 1, true, 0xF7, 0x04, 1, false},
      {"inside: no collided edge", inside, 1, 1, true, 0x00, 0x00, 0, false},
      {"inside: no inside vertex", inside, 1, 1, true, 0xFF, 0x1F, 0, false},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    t.Set(corners, {{{0, 1, 2}}, {{1, 3, 2}}});
    t.Project(test::Identity(), 0, 0);
    t.rotated_face_normals = {{0, 0, c.normal_z_a}, {0, 0, c.normal_z_b}};
    if (c.marks) {
      t.mesh.inside_vertex_marks = t.memory.Obtain<std::uint8_t>(1);
      t.mesh.inside_vertex_marks[0] = c.inside;
      t.mesh.collided_edge_marks = t.memory.Obtain<std::uint8_t>(t.mesh.edge_count / 8 + 32);
      t.mesh.collided_edge_marks[0] = c.collided;
    }
    const TessellateResult r = Tessellate(t.mesh, t.services, Seen(t, c.options));
    EXPECT_EQ(r.split_count, c.expected_splits) << c.name;
    EXPECT_EQ(t.mesh.face_count, 2 + 3 * c.expected_splits) << c.name;
    if (!r.replaced) continue;  // inside-vertex mode without marks changes nothing at all
    EXPECT_EQ(t.mesh.vertex_count, 4u + 5u) << c.name;  // every midpoint is added, used or not
    const mesh::Face a = t.mesh.faces[0];
    EXPECT_EQ(a != (mesh::Face{{0, 1, 2}}), c.expected_a_split) << c.name;
  }
}

TEST(Tessellate, ChangesNothingWithoutWhatItReads) {
  struct Case {
    const char* name;
    void (*spoil)(CommandFixture&, TessellateOptions&);
  };
  const std::vector<Case> cases = {
      {"ScreenVertices short of V",
       [](CommandFixture&, TessellateOptions& o) { o.screen_vertices = o.screen_vertices.first(2); }},
      {"an EdgeList of another object", [](CommandFixture& t, TessellateOptions&) { t.mesh.edge_list[2].higher = 7; }},
      {"an EdgeList out of order", [](CommandFixture& t, TessellateOptions&) { std::swap(t.mesh.edge_list[0], t.mesh.edge_list[1]); }},
      {"a view without an inverse", [](CommandFixture&, TessellateOptions& o) { o.view_transform = math::Mat3{}; }},
      {"positive side without turned normals",
       [](CommandFixture&, TessellateOptions& o) {
         o.positive_only = true;
         o.rotated_face_normals = {};
       }},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    t.Set({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{{0, 1, 2}}});
    t.Project(test::Identity(), 0, 0);
    TessellateOptions o = Seen(t, WholeIn(test::Identity(), 0, 0));
    c.spoil(t, o);
    EXPECT_FALSE(Tessellate(t.mesh, t.services, o).replaced) << c.name;
    EXPECT_EQ(t.mesh.vertex_count, 3u) << c.name;
    EXPECT_EQ(test::FacesOf(t.mesh), (std::vector<mesh::Face>{{{0, 1, 2}}})) << c.name;
  }
}

TEST(Tessellate, MemoryFailureLeavesTheObjectAsItWas) {
  const test::Generated cube = test::Cube();
  for (std::int64_t successes = 0;; ++successes) {
    CommandFixture t;
    t.Set(cube.vertices, cube.faces);
    t.Project(test::Identity(), 0, 0);
    t.memory.FailAfter(successes);
    try {
      Tessellate(t.mesh, t.services, Seen(t, WholeIn(test::Identity(), 0, 0)));
    } catch (const platform::MemoryFailure&) {
      EXPECT_EQ(test::VerticesOf(t.mesh), cube.vertices) << successes;
      EXPECT_EQ(test::FacesOf(t.mesh), cube.faces) << successes;
      continue;
    }
    EXPECT_EQ(t.mesh.face_count, 48u);
    EXPECT_GE(successes, 2);  // the vertex and the face array
    break;
  }
}

}  // namespace
}  // namespace varnel::meshops
