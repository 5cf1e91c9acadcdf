// BuildEdgeList: one record per distinct undirected edge, ascending by (lower, higher).

#include "meshops/edge_list.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "meshops/mesh_builders.h"
#include "support/mesh_services.h"

namespace varnel::meshops {
namespace {

std::vector<mesh::Edge> EdgesOf(const mesh::MeshStore& mesh, std::uint32_t count) {
  return std::vector<mesh::Edge>(mesh.edge_list.data(), mesh.edge_list.data() + count);
}

TEST(BuildEdgeList, TableOfSmallFaceLists) {
  struct Case {
    const char* name;
    std::vector<mesh::Face> faces;
    std::vector<mesh::Edge> expected;
  };
  const std::vector<Case> cases = {
      {"no faces", {}, {}},
      {"two faces", {{{0, 1, 2}}, {{0, 2, 3}}}, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}}},
      {"one face out of order", {{{5, 9, 7}}}, {{5, 7}, {5, 9}, {7, 9}}},
      // (a, b, c) and (b, a, d) share a-b in opposite directions: one record.
      {"shared edge both ways", {{{1, 2, 3}}, {{2, 1, 4}}}, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}}},
      // (a, a, b) gives (a, a) and (a, b) (twice).
      {"repeated vertex", {{{6, 6, 2}}}, {{2, 6}, {6, 6}}},
  };
  for (const Case& c : cases) {
    test::MeshServices s;
    test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(10), c.faces);
    const std::uint32_t u = BuildEdgeList(s.mesh, s.services);
    EXPECT_EQ(u, c.expected.size()) << c.name;
    EXPECT_EQ(EdgesOf(s.mesh, u), c.expected) << c.name;
  }
}

TEST(BuildEdgeList, ClosedSurfacesGiveThreeHalvesOfTheFaces) {
  // A tetrahedron, and a torus whose every edge is shared by exactly two faces.
  const std::vector<std::pair<std::vector<mesh::Face>, std::uint32_t>> surfaces = {
      {{{{0, 1, 2}}, {{0, 3, 1}}, {{1, 3, 2}}, {{2, 3, 0}}}, 4},
      {test::Torus(7, 5).faces, 70},
  };
  for (const auto& [faces, f] : surfaces) {
    test::MeshServices s;
    test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(35), faces);
    EXPECT_EQ(BuildEdgeList(s.mesh, s.services), 3 * f / 2);
  }
}

TEST(BuildEdgeList, MatchesASetOfEdgesWithAHighValenceVertex) {
  // A fan of 300 faces around vertex 0 (a run of 600 records with lower index 0) plus a random
  // soup: the list is exactly the ordered set of distinct edges.
  std::vector<mesh::Face> faces;
  for (std::uint32_t k = 1; k <= 300; ++k) faces.push_back({{0, k, k % 300 + 1}});
  const test::Generated soup = test::RandomSoup(3, 400, 2000, true, 10);
  faces.insert(faces.end(), soup.faces.begin(), soup.faces.end());
  std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
  for (const mesh::Face& face : faces)
    for (int c = 0; c < 3; ++c) expected.insert(std::minmax(face[c], face[(c + 1) % 3]));

  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(400), faces);
  const std::size_t shown = s.progress.shown();
  const std::uint32_t u = BuildEdgeList(s.mesh, s.services);
  ASSERT_EQ(u, expected.size());
  std::size_t k = 0;
  for (const auto& [lower, higher] : expected) {
    ASSERT_EQ(s.mesh.edge_list[k], (mesh::Edge{lower, higher})) << k;
    ++k;
  }
  EXPECT_EQ(s.progress.shown(), shown + 1);
  EXPECT_EQ(s.progress.last(), "Calculating edges ..");
}

TEST(BuildEdgeList, AFailedWorkAreaLeavesNoPartialList) {
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(4), {{{0, 1, 2}}, {{0, 2, 3}}});
  s.memory.FailAfter(1);  // the records are obtained, the scratch area is not
  EXPECT_THROW(BuildEdgeList(s.mesh, s.services), platform::MemoryFailure);
  EXPECT_FALSE(s.mesh.edge_list.held());
}

}  // namespace
}  // namespace varnel::meshops
