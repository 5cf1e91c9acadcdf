// CompactFaces and RemoveUnusedVertices.

#include "meshops/cleanup.h"

#include <gtest/gtest.h>

#include <vector>

#include "meshops/mesh_builders.h"
#include "support/mesh_services.h"

namespace varnel::meshops {
namespace {

TEST(CompactFaces, DropsDeletedAndDegenerateFacesKeepingOrder) {
  test::MeshServices s;
  const std::vector<mesh::Face> faces = {
      {{1, 2, 3}},
      {{4, 4, 9}},           // first = second
      {{0, 0, 0}},           // a deleted chunk's face
      {{5, 6, 5}},           // first = third
      {{7, 8, 8}},           // second = third
      {{mesh::kDeletedFace, 1, 2}},  // marked deleted
      {{3, 2, 1}},
  };
  test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(10), faces);
  CompactFaces(s.mesh, s.services);
  EXPECT_EQ(test::FacesOf(s.mesh), (std::vector<mesh::Face>{{{1, 2, 3}}, {{3, 2, 1}}}));
}

TEST(CompactFaces, KeepsPerFaceArraysAligned) {
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(10), {{{1, 1, 2}}, {{1, 2, 3}}, {{mesh::kDeletedFace, 0, 0}}, {{4, 5, 6}}});
  std::vector<std::uint16_t> ids = {1, 2, 3, 4};
  std::vector<math::Vec3> normals = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  CompactFaces(s.mesh, s.services, ids.data(), normals.data());
  ASSERT_EQ(s.mesh.face_count, 2u);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 4);
  EXPECT_EQ(normals[0].x, 2);
  EXPECT_EQ(normals[1].x, 4);
}

TEST(RemoveUnusedVertices, RenumbersFacesOntoTheSamePositions) {
  struct Case {
    const char* name;
    std::uint32_t vertex_count;
    std::vector<mesh::Face> faces;
    std::vector<mesh::Face> expected_faces;
    std::vector<float> expected_x;  // the surviving vertices, by their old x (= old index)
  };
  const std::vector<Case> cases = {
      {"uses 2, 3 and 5 of 7", 7, {{{5, 2, 3}}}, {{{2, 0, 1}}}, {2, 3, 5}},
      // With V <= 6F the used indices are marked in a rank table, otherwise the sorted copy of the
      // face indices gives them (ranked by a table or, with indices above 3F, a binary search).
      {"all used", 3, {{{0, 1, 2}}}, {{{0, 1, 2}}}, {0, 1, 2}},
      {"gaps within a rank table", 12, {{{9, 4, 1}}, {{1, 4, 6}}}, {{{3, 1, 0}}, {{0, 1, 2}}}, {1, 4, 6, 9}},
      {"low indices of many", 10, {{{2, 0, 1}}}, {{{2, 0, 1}}}, {0, 1, 2}},
      {"no faces", 4, {}, {}, {}},
      // Index 200 is above 3F: the renumbering takes the binary-search road.
      {"sparse high indices", 201, {{{200, 0, 100}}, {{100, 200, 7}}}, {{{3, 0, 2}}, {{2, 3, 1}}}, {0, 7, 100, 200}},
  };
  for (const Case& c : cases) {
    test::MeshServices s;
    std::vector<math::Vec3> vertices;
    for (std::uint32_t i = 0; i < c.vertex_count; ++i) vertices.push_back({static_cast<float>(i), 0, 0});
    test::SetMesh(s.mesh, s.memory, vertices, c.faces);
    std::vector<math::Vec3> companion = vertices;
    for (math::Vec3& p : companion) p.y = -p.x;
    const std::uint32_t v = RemoveUnusedVertices(s.mesh, s.services, nullptr, companion.data());
    EXPECT_EQ(v, c.expected_x.size()) << c.name;
    EXPECT_EQ(s.mesh.vertex_count, v) << c.name;
    EXPECT_EQ(test::FacesOf(s.mesh), c.expected_faces) << c.name;
    for (std::size_t i = 0; i < c.expected_x.size(); ++i) {
      EXPECT_EQ(s.mesh.vertices[i].x, c.expected_x[i]) << c.name << " " << i;
      EXPECT_EQ(companion[i].y, -c.expected_x[i]) << c.name << " " << i;
    }
    EXPECT_EQ(s.progress.last(), "Remove unused vertices ..") << c.name;
  }
}

}  // namespace
}  // namespace varnel::meshops
