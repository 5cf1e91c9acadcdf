// RemoveInsideVertexFaces: faces at inside vertices deleted up to the first with a collided edge.

#include "meshops/inside_vertex_faces.h"

#include <gtest/gtest.h>

#include <vector>

#include "meshops/command_fixture.h"
#include "meshops/vertex_edge_incidence.h"

namespace varnel::meshops {
namespace {

using test::CommandFixture;

// A fan of four faces around vertex 0, in face order, and a face away from it:
//
//        2
//      / | \          faces: (0, 1, 2), (0, 2, 3), (0, 3, 4), (0, 4, 1), (5, 6, 7)
//     3--0--1
//      \ | /
//        4
const std::vector<math::Vec3> kFan = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
const std::vector<mesh::Face> kFanFaces = {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 4}}, {{0, 4, 1}}, {{5, 6, 7}}};

TEST(RemoveInsideVertexFaces, DeletesFacesAtInsideVerticesUpToTheFirstCollidedEdge) {
  struct Case {
    const char* name;
    std::uint8_t inside;                       // InsideVertexMarks byte 0 (clear bit: inside)
    std::vector<std::pair<int, int>> collided;  // edges marked, by their endpoints
    std::vector<mesh::Face> expected;
  };
  const std::vector<Case> cases = {
      {"no inside vertex", 0xFF, {}, kFanFaces},
      {"centre inside, nothing collided", 0xFE, {}, {{{5, 6, 7}}}},
      // The third face at 0 has the collided edge 3-4: the two before it go, it and the fourth stay.
      {"centre inside, edge 3-4 collided", 0xFE, {{3, 4}}, {{{0, 3, 4}}, {{0, 4, 1}}, {{5, 6, 7}}}},
      {"the first face holds", 0xFE, {{1, 2}}, kFanFaces},
      // Vertex 1 inside: its faces are (0, 1, 2) and (0, 4, 1); nothing at 0 is touched beyond them.
      {"a rim vertex inside", 0xFD, {}, {{{0, 2, 3}}, {{0, 3, 4}}, {{5, 6, 7}}}},
      // 0 goes first and deletes its faces up to 3-4; vertex 2's faces were both among them.
      {"two inside vertices", 0xFA, {{3, 4}}, {{{0, 3, 4}}, {{0, 4, 1}}, {{5, 6, 7}}}},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    t.Set(kFan, kFanFaces);
    t.mesh.inside_vertex_marks = t.memory.Obtain<std::uint8_t>(1);
    t.mesh.inside_vertex_marks[0] = c.inside;
    t.mesh.collided_edge_marks = t.memory.Obtain<std::uint8_t>(t.mesh.edge_count / 8 + 32);
    const EdgeFinder edges(t.mesh, t.memory);
    for (const auto& [a, b] : c.collided) {
      const std::uint32_t e = edges.Find(a, b);
      ASSERT_NE(e, kNoEdge) << c.name;
      t.mesh.collided_edge_marks[e / 8] |= static_cast<std::uint8_t>(1u << (e % 8));
    }
    const std::uint32_t deleted = RemoveInsideVertexFaces(t.mesh, t.services);
    EXPECT_EQ(test::FacesOf(t.mesh), c.expected) << c.name;
    EXPECT_EQ(deleted, kFanFaces.size() - c.expected.size()) << c.name;
  }
}

TEST(RemoveInsideVertexFaces, ReadsNoMarkPastItsBlock) {
  // Marks made for a smaller object: the vertices and edges past their end count as seen and as
  // not collided, so nothing is deleted and nothing is read past the blocks.
  CommandFixture t;
  std::vector<math::Vec3> vertices(20);
  for (std::uint32_t i = 0; i < 20; ++i) vertices[i] = {static_cast<float>(i), static_cast<float>(i * i % 7), 0};
  t.Set(vertices, {{{17, 18, 19}}, {{16, 17, 19}}});
  t.mesh.inside_vertex_marks = t.memory.Obtain<std::uint8_t>(1);  // covers vertices 0 .. 7
  t.mesh.collided_edge_marks = t.memory.Obtain<std::uint8_t>(0);
  EXPECT_EQ(RemoveInsideVertexFaces(t.mesh, t.services), 0u);
  EXPECT_EQ(t.mesh.face_count, 2u);
}

TEST(RemoveInsideVertexFaces, ChangesNothingWithoutBothMarks) {
  for (int which = 0; which < 2; ++which) {
    CommandFixture t;
    t.Set(kFan, kFanFaces);
    (which == 0 ? t.mesh.inside_vertex_marks : t.mesh.collided_edge_marks) = t.memory.Obtain<std::uint8_t>(32);
    EXPECT_EQ(RemoveInsideVertexFaces(t.mesh, t.services), 0u) << which;
    EXPECT_EQ(test::FacesOf(t.mesh), kFanFaces) << which;
  }
}

}  // namespace
}  // namespace varnel::meshops
