// SweepTube: the ring layout and face order, and a sound frame where the curve gives none.

#include "procedural/tube_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace varnel::procedural {
namespace {

double Distance(const math::Vec3& a, const math::Vec3& b) {
  return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) + double(a.z - b.z) * (a.z - b.z));
}

TEST(SweepTube, ThreeRingsOfNineGiveTwentySevenVerticesAndEighteenFaces) {
  // A quarter turn in the xy plane: (0,0,0) -> (1,0,0) -> (1,1,0) -> (0,1,0) -> (0,2,0).
  const std::vector<math::Vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}};
  std::vector<math::Vec3> vertices(27);
  std::vector<mesh::Face> faces(18);
  const SweepCounts counts = SweepTube(points, 3, 9, 0.5f, vertices, faces);
  EXPECT_EQ(counts.vertex_count, 27u);
  EXPECT_EQ(counts.face_count, 18u);
  // Only rings 0 and 1 are joined: ring 2 (vertices 18..26) is used by no face.
  for (const mesh::Face& f : faces)
    for (int k = 0; k < 3; ++k) EXPECT_LT(f[k], 18u);
  // The first quad and the closing pair of ring 0.
  EXPECT_EQ(faces[0], (mesh::Face{{0, 1, 9}}));
  EXPECT_EQ(faces[1], (mesh::Face{{10, 9, 1}}));
  EXPECT_EQ(faces[16], (mesh::Face{{8, 9, 17}}));
  EXPECT_EQ(faces[17], (mesh::Face{{0, 9, 8}}));
}

TEST(SweepTube, RingLiesRoundItsPointAcrossTheNextStep) {
  // Ring 0 round P0 = (0,0,0), across t2 = +y; t1 = +x, so b = x cross y = +z, and vertex 0 points
  // along t2 x b = y x z = +x; a quarter of the way round (j = 2 of 8) it points along b.
  const std::vector<math::Vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  std::vector<math::Vec3> vertices(8);
  std::vector<mesh::Face> faces;
  SweepTube(points, 1, 8, 2.0f, vertices, faces);
  EXPECT_NEAR(vertices[0].x, 2.0f, 1e-6f);
  EXPECT_NEAR(vertices[0].y, 0.0f, 1e-6f);
  EXPECT_NEAR(vertices[2].z, 2.0f, 1e-6f);
  for (const math::Vec3& v : vertices) {
    EXPECT_NEAR(Distance(v, points[0]), 2.0, 1e-5);
    EXPECT_NEAR(v.y, 0.0f, 1e-6f);  // the plane through P0 perpendicular to t2
  }
}

// Curves whose frame the formula leaves undefined somewhere; every vertex must still be finite
// and at the radius from its point.
TEST(SweepTube, CollinearAndRepeatedPointsGiveAFiniteTube) {
  struct Case {
    const char* name;
    std::vector<math::Vec3> points;
  };
  const std::vector<Case> cases = {
      {"straight line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}},
      {"bend, then straight", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}}},
      {"repeated points inside", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}}},
      {"repeated points first", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {3, 2, 2}, {3, 3, 2}, {3, 3, 3}}},
      {"all points equal", std::vector<math::Vec3>(6, math::Vec3{5, -5, 1})},
      {"turning back", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
      {"diagonal line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}},
  };
  for (const Case& c : cases) {
    const std::uint32_t rings = static_cast<std::uint32_t>(c.points.size()) - 2;
    std::vector<math::Vec3> vertices(rings * 9);
    std::vector<mesh::Face> faces(2 * 9 * (rings - 2));
    const SweepCounts counts = SweepTube(c.points, rings, 9, 0.25f, vertices, faces);
    ASSERT_EQ(counts.vertex_count, rings * 9) << c.name;
    for (std::uint32_t v = 0; v < counts.vertex_count; ++v) {
      ASSERT_TRUE(std::isfinite(vertices[v].x) && std::isfinite(vertices[v].y) && std::isfinite(vertices[v].z))
          << c.name << " vertex " << v;
      EXPECT_NEAR(Distance(vertices[v], c.points[v / 9]), 0.25, 1e-5) << c.name << " vertex " << v;
    }
  }
}

TEST(SweepTube, StraightRunKeepsTheFrameOfTheBendBeforeIt) {
  // After the bend the steps are collinear: the binormal of the bend (z) is carried on, so the
  // rings of the straight run do not twist: vertex 2 of every ring points along z.
  const std::vector<math::Vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}};
  std::vector<math::Vec3> vertices(4 * 8);
  std::vector<mesh::Face> faces(2 * 8 * 2);
  SweepTube(points, 4, 8, 1.0f, vertices, faces);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(vertices[k * 8 + 2].z - points[k].z, 1.0f, 1e-6f) << k;
    EXPECT_NEAR(vertices[k * 8].x - points[k].x, 1.0f, 1e-6f) << k;
  }
}

TEST(SweepTube, RingsHeldToThePointsAndRoomGiven) {
  const std::vector<math::Vec3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 1}};
  struct Case {
    const char* name;
    std::uint32_t rings, ring_size;
    std::size_t points, vertex_room, face_room;
    SweepCounts want;
  };
  const Case cases[] = {
      {"as asked", 3, 4, 5, 12, 8, {8, 12}},
      {"points for 2 rings", 3, 4, 4, 12, 8, {0, 8}},
      {"vertex room for 2", 3, 4, 5, 11, 8, {0, 8}},
      {"face room for 2 rings", 3, 4, 5, 12, 7, {0, 8}},
      {"one point", 3, 4, 1, 12, 8, {0, 0}},
      {"ring size 0", 3, 0, 5, 12, 8, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<math::Vec3> vertices(c.vertex_room + 1, math::Vec3{-7, -7, -7});
    std::vector<mesh::Face> faces(c.face_room + 1, mesh::Face{{7, 7, 7}});
    const SweepCounts got =
        SweepTube(std::span<const math::Vec3>(points).first(c.points), c.rings, c.ring_size, 0.1f,
                  std::span<math::Vec3>(vertices).first(c.vertex_room), std::span<mesh::Face>(faces).first(c.face_room));
    EXPECT_EQ(got.face_count, c.want.face_count) << c.name;
    EXPECT_EQ(got.vertex_count, c.want.vertex_count) << c.name;
    EXPECT_EQ(vertices[c.vertex_room], (math::Vec3{-7, -7, -7})) << c.name;
    EXPECT_EQ(faces[c.face_room], (mesh::Face{{7, 7, 7}})) << c.name;
  }
}

}  // namespace
}  // namespace varnel::procedural
