// EdgeListUsable, EdgeFinder and the vertex-edge incidence.

#include "meshops/vertex_edge_incidence.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "meshops/command_fixture.h"

namespace varnel::meshops {
namespace {

using test::CommandFixture;

// A fan of 40 faces around vertex 0 (its run of 40 records is searched by halves) and one lone
// triangle 41, 42, 43 (short runs).
test::Generated FanAndTriangle() {
  test::Generated g;
  // Only the connectivity matters here, so the positions are left as they are. Indices run from 0
  // to 43, which makes 44 the first number that is no vertex.
  g.vertices.resize(44);
  // The modulo closes the fan: i = 40 gives (0, 40, 1), so the rim edge 1-40 exists. That makes 40
  // spokes and 40 rim edges, 83 edges with the lone triangle's three.
  for (std::uint32_t i = 1; i <= 40; ++i) g.faces.push_back({{0, i, i % 40 + 1}});
  g.faces.push_back({{41, 42, 43}});
  return g;
}

TEST(EdgeFinder, FindsEveryEdgeInEitherOrderAndNothingElse) {
  CommandFixture t;
  const test::Generated g = FanAndTriangle();
  t.Set(g.vertices, g.faces);
  ASSERT_TRUE(EdgeListUsable(t.mesh));
  const EdgeFinder finder(t.mesh, t.memory);
  for (std::uint32_t e = 0; e < t.mesh.edge_count; ++e) {
    const mesh::Edge edge = t.mesh.edge_list[e];
    EXPECT_EQ(finder.Find(edge.lower, edge.higher), e);
    EXPECT_EQ(finder.Find(edge.higher, edge.lower), e);
  }
  EXPECT_EQ(finder.Find(1, 3), kNoEdge);    // two rim vertices not neighbours
  // Vertex 0's records end at higher endpoint 40, so 41 sorts after all of them and the search
  // must not run on into vertex 1's records.
  EXPECT_EQ(finder.Find(0, 41), kNoEdge);   // past the long run's end
  EXPECT_EQ(finder.Find(41, 41), kNoEdge);  // no edge of no length here
  EXPECT_EQ(finder.Find(0, 44), kNoEdge);   // not a vertex
  EXPECT_EQ(finder.Find(99, 7), kNoEdge);
}

TEST(EdgeListUsable, TellsAListThatCanDescribeTheObject) {
  struct Case {
    const char* name;
    void (*spoil)(mesh::MeshStore&);
    bool usable;
  };
  // The object built below has the edges (0,1) (0,2) (1,2) (1,3) (2,3), and each spoiler breaks
  // one rule. The first turns (2,3) into (2,4) with V = 4: the order still holds, so only the
  // range check can reject it.
  const std::vector<Case> cases = {
      {"as built", [](mesh::MeshStore&) {}, true},
      {"an endpoint past V", [](mesh::MeshStore& m) { m.edge_list[m.edge_count - 1].higher = m.vertex_count; }, false},
      {"lower above higher", [](mesh::MeshStore& m) { std::swap(m.edge_list[0].lower, m.edge_list[0].higher); }, false},
      {"two equal records", [](mesh::MeshStore& m) { m.edge_list[1] = m.edge_list[0]; }, false},
      {"a count past the block", [](mesh::MeshStore& m) { m.edge_count = static_cast<std::uint32_t>(m.edge_list.capacity() + 1); }, false},
      {"no edges", [](mesh::MeshStore& m) { m.edge_count = 0; m.edge_list.reset(); }, true},
  };
  for (const Case& c : cases) {
    CommandFixture t;
    t.Set({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{{0, 1, 2}}, {{1, 3, 2}}});
    c.spoil(t.mesh);
    EXPECT_EQ(EdgeListUsable(t.mesh), c.usable) << c.name;
  }
}

TEST(VertexEdgeIncidence, ListsEachVertexsEdgesFromItsFirstRecord) {
  CommandFixture t;
  const test::Generated g = FanAndTriangle();
  t.Set(g.vertices, g.faces);
  const VertexEdgeIncidence incidence = BuildVertexEdgeIncidence(t.mesh, t.services);
  // Each edge is recorded once under either endpoint, so 83 edges give 166 records.
  ASSERT_EQ(incidence.record_count, 2u * t.mesh.edge_count);
  for (std::uint32_t v = 0; v < t.mesh.vertex_count; ++v) {
    std::set<std::uint32_t> listed, expected;
    // Records with the same key lie together, so the walk ends at the first other key. The count
    // is tested first so that no record past the end is read.
    for (std::size_t k = incidence.first[v]; k < incidence.record_count && incidence.records[k].key == v; ++k)
      listed.insert(incidence.records[k].value);
    // The expected set comes from a plain scan of the edge list; vertex 1, for example, has its
    // spoke and the rim edges to 2 and 40.
    for (std::uint32_t e = 0; e < t.mesh.edge_count; ++e)
      if (t.mesh.edge_list[e].lower == v || t.mesh.edge_list[e].higher == v) expected.insert(e);
    EXPECT_EQ(listed, expected) << v;
    if (expected.empty()) {
      EXPECT_EQ(incidence.first[v], VertexEdgeIncidence::kNoRecord) << v;
    }
  }
}

}  // namespace
}  // namespace varnel::meshops
