// DetectCollidedEdges and SmoothInsideEdges: the piercing triangles, closed objects, the
// endpoint cases, the smoothed endpoints, and the hierarchy against the plain loop.

#include "meshops/collided_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "meshops/edge_list.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "support/mesh_services.h"

namespace varnel::meshops {
namespace {

// Puts the object in the mesh with its EdgeList and FaceNormals.
void Prepare(mesh::MeshStore& mesh, test::MeshServices& t, const std::vector<math::Vec3>& vertices,
             const std::vector<mesh::Face>& faces) {
  test::SetMesh(mesh, t.memory, vertices, faces);
  mesh.edge_count = BuildEdgeList(mesh, t.services);
  ComputeFaceNormals(mesh, t.services);
}

bool Marked(const mesh::MeshStore& mesh, std::uint32_t e) { return (mesh.collided_edge_marks[e / 8] >> (e % 8)) & 1u; }

std::uint32_t EdgeIndex(const mesh::MeshStore& mesh, std::uint32_t a, std::uint32_t b) {
  for (std::uint32_t e = 0; e < mesh.edge_count; ++e)
    if (mesh.edge_list[e] == mesh::Edge{a, b}) return e;
  return ~0u;
}

// A flat triangle in z = 0 and a standing one whose two long edges pass through it:
//
//   side view (y = 0):      4 (0.5, 0, 1) ---- 5 (-0.5, 0, 1)
//                                   \          /
//   z = 0  ---- face 0,1,2 ----------\--------/---------
//                                     \      /
//                                      3 (0, 0, -1)
const std::vector<math::Vec3> kPiercing = {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}, {0, 0, -1}, {0.5f, 0, 1}, {-0.5f, 0, 1}};
const std::vector<mesh::Face> kPiercingFaces = {{{0, 1, 2}}, {{3, 4, 5}}};

TEST(DetectCollidedEdges, PiercingTrianglesMarkTheTwoCrossingEdges) {
  test::MeshServices t;
  mesh::MeshStore mesh;
  Prepare(mesh, t, kPiercing, kPiercingFaces);
  const std::size_t shown = t.progress.shown(), cleared = t.progress.cleared();
  DetectCollidedEdges(mesh, t.services);
  EXPECT_EQ(mesh.collided_edge_count, 2u);
  for (std::uint32_t e = 0; e < mesh.edge_count; ++e) {
    const mesh::Edge edge = mesh.edge_list[e];
    const bool crossing = edge == mesh::Edge{3, 4} || edge == mesh::Edge{3, 5};
    EXPECT_EQ(Marked(mesh, e), crossing) << edge.lower << "-" << edge.higher;
  }
  EXPECT_GE(mesh.collided_edge_marks.bytes(), mesh.edge_count / 8 + 32);
  EXPECT_EQ(t.progress.shown(), shown + 1);
  EXPECT_EQ(t.progress.last(), "Collided edges detecting ..");
  EXPECT_EQ(t.progress.cleared(), cleared + 1);
}

TEST(DetectCollidedEdges, ClosedObjectsHaveNone) {
  for (const test::Generated& g : {test::Torus(12, 8), test::Torus(40, 20)}) {
    test::MeshServices t;
    mesh::MeshStore mesh;
    Prepare(mesh, t, g.vertices, g.faces);
    for (FaceSearch search : {FaceSearch::Hierarchy, FaceSearch::AllFaces}) {
      DetectCollidedEdges(mesh, t.services, search);
      EXPECT_EQ(mesh.collided_edge_count, 0u);
    }
  }
}

// The big face 0,1,2 lies in z = 0; the edge runs between vertices 3 and 4 along the z axis,
// the segment starting at 4 (the higher index) and ending at 3.
TEST(DetectCollidedEdges, EndpointCases) {
  struct Case {
    const char* name;
    math::Vec3 v3, v4;
    bool marked;
  };
  const std::vector<Case> cases = {
      {"passes through", {0, 0, 1}, {0, 0, -1}, true},
      {"lower endpoint on the face (t = L)", {0, 0, 0}, {0, 0, -1}, true},
      {"higher endpoint on the face (t = 0)", {0, 0, -1}, {0, 0, 0}, false},
      {"stops short", {0, 0, -0.25f}, {0, 0, -1}, false},
      {"beside the face", {3, 0, 1}, {3, 0, -1}, false},
      {"degenerate edge on the face", {0, 0, 0}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    test::MeshServices t;
    mesh::MeshStore mesh;
    // Face 1 (3, 4, 5) carries the edge; vertex 5 sits far out so its other edges miss.
    Prepare(mesh, t, {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, c.v3, c.v4, {9, 9, 5}}, {{{0, 1, 2}}, {{3, 4, 5}}});
    for (FaceSearch search : {FaceSearch::Hierarchy, FaceSearch::AllFaces}) {
      DetectCollidedEdges(mesh, t.services, search);
      EXPECT_EQ(Marked(mesh, EdgeIndex(mesh, 3, 4)), c.marked) << c.name;
    }
  }
}

// Faces that contain an endpoint are skipped: a fan of faces around vertex 0 whose edges all
// touch each other there.
TEST(DetectCollidedEdges, EdgesMeetingAtASharedVertexAreNotMarked) {
  test::MeshServices t;
  mesh::MeshStore mesh;
  // Vertex 0 is shared; edge 0-3 leaves it straight through the plane of face 0,1,2 at vertex 0.
  Prepare(mesh, t, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.2f, -0.2f, 1}, {-0.2f, -0.2f, -1}},
          {{{0, 1, 2}}, {{0, 3, 4}}});
  DetectCollidedEdges(mesh, t.services);
  EXPECT_EQ(mesh.collided_edge_count, 0u);
}

TEST(DetectCollidedEdges, ReplacesOldMarksAndObtainsMissingOnes) {
  test::MeshServices t;
  mesh::MeshStore mesh;
  Prepare(mesh, t, kPiercing, kPiercingFaces);
  mesh.collided_edge_marks = t.memory.Obtain<std::uint8_t>(mesh.edge_count / 8 + 32);
  std::memset(mesh.collided_edge_marks.data(), 0xFF, mesh.collided_edge_marks.bytes());
  DetectCollidedEdges(mesh, t.services);
  EXPECT_EQ(mesh.collided_edge_count, 2u);
  mesh.collided_edge_marks.reset();
  DetectCollidedEdges(mesh, t.services);
  EXPECT_EQ(mesh.collided_edge_count, 2u);
}

// Both crossing edges start at vertex 3: edge 3-4 and then edge 3-5 move it, and the later one
// in EdgeList order stands. Vertex 3 (below the face, whose normal is +z) comes back to 0.008889
// below the crossing of edge 3-5, on that edge's line.
TEST(SmoothInsideEdges, MovedEndpointStopsJustShortOfTheFaceOnItsSide) {
  for (FaceSearch search : {FaceSearch::Hierarchy, FaceSearch::AllFaces}) {
    test::MeshServices t;
    mesh::MeshStore mesh;
    Prepare(mesh, t, kPiercing, kPiercingFaces);
    ASSERT_LT(EdgeIndex(mesh, 3, 4), EdgeIndex(mesh, 3, 5));
    const std::size_t shown = t.progress.shown();
    EXPECT_TRUE(SmoothInsideEdges(mesh, t.services, search));
    const math::Vec3 moved = mesh.vertices[3];
    // The crossing of 3-5 with z = 0 is (-0.25, 0, 0); the edge's direction from 5 to 3.
    const math::Vec3 crossing{-0.25f, 0, 0};
    const math::Vec3 d{0.5f, 0, -2};
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    const math::Vec3 off{moved.x - crossing.x, moved.y - crossing.y, moved.z - crossing.z};
    const float distance = std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
    EXPECT_NEAR(distance, kSmoothingStep, 1e-6f);
    EXPECT_LT(moved.z, 0.0f) << "on the side it came from";
    // On the line: the offset is parallel to the edge.
    EXPECT_NEAR(off.x / distance, d.x / length, 1e-4f);
    EXPECT_NEAR(off.z / distance, d.z / length, 1e-4f);
    EXPECT_EQ(off.y, 0.0f);
    // Nothing else moved.
    for (std::uint32_t v = 0; v < 6; ++v) {
      if (v != 3) {
        EXPECT_EQ(mesh.vertices[v], kPiercing[v]) << v;
      }
    }
    EXPECT_EQ(t.progress.shown(), shown + 1);
    EXPECT_EQ(t.progress.last(), "Smooth inside edges..");
  }
}

// When the crossing edge's far end lies on the face's negative side (s < 0), that end moves
// instead: here vertex 4 is above a face whose normal points down.
TEST(SmoothInsideEdges, EndBehindAFlippedFaceMovesInstead) {
  test::MeshServices t;
  mesh::MeshStore mesh;
  // Face 0,2,1: the normal is -z. Edge 3-4 goes from 4 (z = +1) to 3 (z = -1).
  Prepare(mesh, t, {{-2, -2, 0}, {2, -2, 0}, {0, 2, 0}, {0, 0, -1}, {0, 0, 1}, {5, 5, 5}}, {{{0, 2, 1}}, {{3, 4, 5}}});
  SmoothInsideEdges(mesh, t.services);
  EXPECT_EQ(mesh.vertices[3], (math::Vec3{0, 0, -1}));
  EXPECT_FLOAT_EQ(mesh.vertices[4].z, kSmoothingStep);
  EXPECT_EQ(mesh.vertices[4].x, 0.0f);
}

TEST(SmoothInsideEdges, ObjectWithoutCollidedEdgesIsUnchanged) {
  const test::Generated g = test::Torus(30, 12);
  test::MeshServices t;
  mesh::MeshStore mesh;
  Prepare(mesh, t, g.vertices, g.faces);
  EXPECT_FALSE(SmoothInsideEdges(mesh, t.services));
  EXPECT_EQ(test::VerticesOf(mesh), g.vertices);
}

// The hierarchy and the plain loop give the same marks and the same moved vertices, bit for
// bit, on random soups (on a lattice, so that many corners, edges and faces touch exactly) and
// on linked tori.
TEST(CollidedEdges, HierarchyAgreesWithAllFaces) {
  std::vector<test::Generated> objects;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) objects.push_back(test::RandomSoup(seed, 60, 90, seed % 2 == 0, 6));
  objects.push_back(test::RandomSoup(99, 400, 300, false, 1));
  objects.push_back(test::LinkedTori(24, 10));
  std::uint32_t total_marked = 0;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const test::Generated& g = objects[i];
    test::MeshServices t;
    mesh::MeshStore fast, plain;
    Prepare(fast, t, g.vertices, g.faces);
    Prepare(plain, t, g.vertices, g.faces);
    DetectCollidedEdges(fast, t.services, FaceSearch::Hierarchy);
    DetectCollidedEdges(plain, t.services, FaceSearch::AllFaces);
    ASSERT_EQ(fast.collided_edge_count, plain.collided_edge_count) << i;
    EXPECT_EQ(std::memcmp(fast.collided_edge_marks.data(), plain.collided_edge_marks.data(), fast.edge_count / 8 + 1),
              0)
        << i;
    total_marked += plain.collided_edge_count;
    SmoothInsideEdges(fast, t.services, FaceSearch::Hierarchy);
    SmoothInsideEdges(plain, t.services, FaceSearch::AllFaces);
    EXPECT_EQ(std::memcmp(fast.vertices.data(), plain.vertices.data(), sizeof(math::Vec3) * g.vertices.size()), 0) << i;
  }
  EXPECT_GT(total_marked, 100u) << "the objects must exercise the search";
}

}  // namespace
}  // namespace varnel::meshops
