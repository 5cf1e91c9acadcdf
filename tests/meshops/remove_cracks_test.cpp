// RemoveCracks: T-junctions closed by splitting the face across from a mid-edge vertex.

#include "meshops/remove_cracks.h"

#include <gtest/gtest.h>

#include <vector>

#include "meshops/command_fixture.h"

namespace varnel::meshops {
namespace {

using test::CommandFixture;

//   2-------3
//   |     / |       Vertex 4 sits on edge 0-1, made by the faces (0, 4, 5) and (4, 1, 5) below
//   |   /   |       it; the face (0, 1, 2) above does not know it: a T-junction at 4.
//   | /     |
//   0---4---1
//    \  |  /
//       5
const std::vector<math::Vec3> kTJunction = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 0, 0}, {1, -1, 0}};

TEST(RemoveCracks, SplitsTheFaceAcrossTheMidEdgeVertexKeepingItsWinding) {
  struct Case {
    const char* name;
    mesh::Face upper;                  // the face over the junction, in either winding
    std::vector<mesh::Face> expected;  // the faces after the pass (the split one removed)
  };
  const std::vector<Case> cases = {
      {"counter-clockwise", {{0, 1, 2}}, {{{1, 3, 2}}, {{0, 4, 5}}, {{4, 1, 5}}, {{2, 0, 4}}, {{2, 4, 1}}}},
      // Turned round, the halves turn round with it. The face lies in a coordinate plane, so its
      // normal has two zero components: the winding is taken from the corner order, not from
      // the signs of the normals.
      {"clockwise", {{0, 2, 1}}, {{{1, 3, 2}}, {{0, 4, 5}}, {{4, 1, 5}}, {{2, 4, 0}}, {{2, 1, 4}}}},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    t.Set(kTJunction, {c.upper, {{1, 3, 2}}, {{0, 4, 5}}, {{4, 1, 5}}});
    EXPECT_EQ(RemoveCracks(t.mesh, t.services), 2u) << c.name;
    EXPECT_EQ(test::FacesOf(t.mesh), c.expected) << c.name;  // F grew by one
    const float sign = test::SignedArea(t.mesh, t.mesh.face_count - 1) * test::SignedArea(t.mesh, t.mesh.face_count - 2);
    EXPECT_GT(sign, 0) << c.name;
    EXPECT_EQ(t.progress.shown(), 1u) << c.name;
    EXPECT_EQ(t.progress.last(), "Remove cracks ..") << c.name;
    EXPECT_GE(t.progress.cleared(), 1u) << c.name;
  }
}

TEST(RemoveCracks, ANearMiddleVertexIsWithinThirteenHundredthsOfTheLength) {
  // Edge 0-1 has L = 2, M = (1, 0, 0), r = 0.26: the box runs M - r <= p < M + r on each axis.
  const float r = 0.13f * 2.0f;
  struct Case {
    const char* name;
    math::Vec3 middle_vertex;
    bool crack;
  };
  const std::vector<Case> cases = {
      {"on the middle", {1, 0, 0}, true},
      {"0.12 L along", {1 + 0.24f, 0, 0}, true},
      {"0.2 L along", {1 + 0.4f, 0, 0}, false},
      {"0.2 L off the edge", {1, 0.4f, 0}, false},
      {"on the lower bound", {1.0f - r, 0, 0}, true},
      {"on the upper bound", {1.0f + r, 0, 0}, false},
      {"out of plane", {1, 0, 0.3f}, false},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    std::vector<math::Vec3> v = kTJunction;
    v[4] = c.middle_vertex;
    t.Set(v, {{{0, 1, 2}}, {{1, 3, 2}}, {{0, 4, 5}}, {{4, 1, 5}}});
    EXPECT_EQ(RemoveCracks(t.mesh, t.services), c.crack ? 2u : 0u) << c.name;
    EXPECT_EQ(t.mesh.face_count, c.crack ? 5u : 4u) << c.name;
  }
}

TEST(RemoveCracks, LeavesWhatHasNoCrack) {
  struct Case {
    const char* name;
    std::vector<math::Vec3> vertices;
    std::vector<mesh::Face> faces;
  };
  const test::Generated cube = test::Cube();
  const std::vector<Case> cases = {
      {"a closed cube", cube.vertices, cube.faces},
      // The third corner of a sliver lies near the middle of its long edge: splitting the face at
      // its own corner would leave two faces of no area, so the face stays.
      {"a sliver", {{0, 0, 0}, {2, 0, 0}, {1, 0.1f, 0}}, {{{0, 1, 2}}}},
      {"an edge of no length", {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {{{0, 0, 1}}, {{0, 1, 2}}}},
      {"no faces", {{0, 0, 0}}, {}},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    t.Set(c.vertices, c.faces);
    EXPECT_EQ(RemoveCracks(t.mesh, t.services), 0u) << c.name;
    EXPECT_EQ(test::FacesOf(t.mesh), c.faces) << c.name;
  }
}

TEST(RemoveCracks, OneSplitPerFaceAndPass) {
  // Both lower edges of the face (0, 1, 2) carry a mid-edge vertex (3 on 0-1, 4 on 1-2): the
  // first edge in list order splits it; the second finds it gone and waits for the next pass.
  CommandFixture t;
  t.Set({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, 0, 0}, {1.5f, 1, 0}, {1, -1, 0}, {3, 1.5f, 0}},
        {{{0, 1, 2}}, {{0, 3, 5}}, {{3, 1, 5}}, {{1, 6, 4}}, {{4, 6, 2}}});
  EXPECT_EQ(RemoveCracks(t.mesh, t.services), 2u);
  EXPECT_EQ(t.mesh.face_count, 6u);
  t.mesh.edge_count = BuildEdgeList(t.mesh, t.services);
  EXPECT_EQ(RemoveCracks(t.mesh, t.services), 2u);
  EXPECT_EQ(t.mesh.face_count, 7u);
  t.mesh.edge_count = BuildEdgeList(t.mesh, t.services);
  EXPECT_EQ(RemoveCracks(t.mesh, t.services), 0u);
}

TEST(RemoveCracks, ChangesNothingWithAStaleEdgeListOrWithoutMemory) {
  {
    CommandFixture t;
    t.Set(kTJunction, {{{0, 1, 2}}, {{1, 3, 2}}, {{0, 4, 5}}, {{4, 1, 5}}});
    t.mesh.edge_list[t.mesh.edge_count - 1].higher = 6;  // an endpoint past V
    EXPECT_EQ(RemoveCracks(t.mesh, t.services), 0u);
    EXPECT_EQ(t.mesh.face_count, 4u);
  }
  const std::vector<mesh::Face> faces = {{{0, 1, 2}}, {{1, 3, 2}}, {{0, 4, 5}}, {{4, 1, 5}}};
  for (std::int64_t successes = 0;; ++successes) {
    CommandFixture t;
    t.Set(kTJunction, faces);
    t.memory.FailAfter(successes);
    try {
      RemoveCracks(t.mesh, t.services);
    } catch (const platform::MemoryFailure&) {
      EXPECT_EQ(test::FacesOf(t.mesh), faces) << successes;
      continue;
    }
    EXPECT_EQ(t.mesh.face_count, 5u);
    break;
  }
}

}  // namespace
}  // namespace varnel::meshops
