// SegmentHitsTriangle: the bounds of u, v and t, both sides counted, the ray form, and the
// inputs that can hit nothing.

#include "meshops/segment_hits_triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace varnel::meshops {
namespace {

// The unit right triangle in the plane z = 0, so that a segment along z crossing at (x, y) has
// u = x and v = y exactly:
//
//   P2 (0,1)
//   |  .
//   |     .
//   P0 ----- P1 (1,0)
constexpr math::Vec3 kP0{0, 0, 0}, kP1{1, 0, 0}, kP2{0, 1, 0};

TEST(SegmentHitsTriangle, TableOfCases) {
  struct Case {
    const char* name;
    math::Vec3 origin, direction;
    float length;
    bool segment;
    bool hit;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"through the middle", {0.25f, 0.25f, -1}, {0, 0, 1}, 2, true, true},
      {"from the other side", {0.25f, 0.25f, 1}, {0, 0, -1}, 2, true, true},
      {"on corner P0 (u = v = 0)", {0, 0, -1}, {0, 0, 1}, 2, true, true},
      {"u just below 0, inside the slack", {-0.00005f, 0.5f, -1}, {0, 0, 1}, 2, true, true},
      {"u below the slack", {-0.0002f, 0.5f, -1}, {0, 0, 1}, 2, true, false},
      {"v just below 0, inside the slack", {0.5f, -0.00005f, -1}, {0, 0, 1}, 2, true, true},
      {"v below the slack", {0.5f, -0.0002f, -1}, {0, 0, 1}, 2, true, false},
      {"u + v just above 1, inside the slack", {0.50004f, 0.50004f, -1}, {0, 0, 1}, 2, true, true},
      {"u + v above the slack", {0.5002f, 0.5f, -1}, {0, 0, 1}, 2, true, false},
      {"u above 1 + slack", {1.0003f, -0.00005f, -1}, {0, 0, 1}, 2, true, false},
      // t = 1 exactly: the far end on the plane is a hit (t <= length) ...
      {"ends on the plane (t = length)", {0.25f, 0.25f, -1}, {0, 0, 1}, 1, true, true},
      {"stops short of the plane", {0.25f, 0.25f, -1}, {0, 0, 1}, 0.999f, true, false},
      // ... the near end on it is not (t = 0 is not above 0.000001).
      {"starts on the plane (t = 0)", {0.25f, 0.25f, 0}, {0, 0, 1}, 1, true, false},
      {"plane behind the origin", {0.25f, 0.25f, 1}, {0, 0, 1}, 2, true, false},
      // The ray form takes the whole line.
      {"ray: beyond the length", {0.25f, 0.25f, -1}, {0, 0, 1}, 0.5f, false, true},
      {"ray: plane behind the origin", {0.25f, 0.25f, 1}, {0, 0, 1}, 0.5f, false, true},
      {"ray: beside the triangle", {2, 2, -1}, {0, 0, 1}, 2, false, false},
      {"parallel to the plane (det 0)", {0.25f, 0.25f, 0}, {1, 0, 0}, 2, true, false},
      {"NaN direction", {0.25f, 0.25f, -1}, {nan, 0, 1}, 2, true, false},
      {"NaN origin", {nan, 0.25f, -1}, {0, 0, 1}, 2, true, false},
  };
  for (const Case& c : cases) {
    const TriangleHit h = SegmentHitsTriangle(c.direction, c.origin, kP0, kP1, kP2, c.length, c.segment);
    EXPECT_EQ(h.hit, c.hit) << c.name;
  }
}

TEST(SegmentHitsTriangle, ReportsDistanceAndBarycentrics) {
  const TriangleHit h = SegmentHitsTriangle({0, 0, 1}, {0.25f, 0.5f, -3}, kP0, kP1, kP2, 5, true);
  ASSERT_TRUE(h.hit);
  EXPECT_FLOAT_EQ(h.t, 3.0f);
  EXPECT_FLOAT_EQ(h.u, 0.25f);
  EXPECT_FLOAT_EQ(h.v, 0.5f);
  // Corners in the other winding: the same point, u and v swapped.
  const TriangleHit g = SegmentHitsTriangle({0, 0, 1}, {0.25f, 0.5f, -3}, kP0, kP2, kP1, 5, true);
  ASSERT_TRUE(g.hit);
  EXPECT_FLOAT_EQ(g.u, 0.5f);
  EXPECT_FLOAT_EQ(g.v, 0.25f);
}

TEST(SegmentHitsTriangle, DegenerateTrianglesHitNothing) {
  const math::Vec3 o{0.25f, 0.25f, -1}, d{0, 0, 1};
  EXPECT_FALSE(SegmentHitsTriangle(d, o, kP0, kP0, kP0, 2, true).hit) << "a point";
  EXPECT_FALSE(SegmentHitsTriangle(d, o, kP0, kP1, math::Vec3{2, 0, 0}, 2, true).hit) << "collinear corners";
}

// Segments lying in the plane of a face, beside it: in single precision the determinant and the
// numerators are rounding noise whose quotients often land inside the bounds (a few hundred of
// these segments "hit" per plane); evaluated from the same float inputs in double precision,
// none does.
TEST(SegmentHitsTriangle, CoplanarSegmentsBesideAFaceDoNotHit) {
  std::mt19937 rng(7);
  auto any = [&rng] { return static_cast<float>(rng()) / 2147483648.0f - 1.0f; };  // -1 .. 1
  int tried = 0, hits = 0;
  for (int plane = 0; plane < 8; ++plane) {
    // The plane z = A x + B y, with the face (0,0) (1,0) (0,1) in its own coordinates (s, t).
    const float a = any(), b = any();
    auto on_plane = [a, b](float s, float t) { return math::Vec3{s, t, a * s + b * t}; };
    const math::Vec3 p0 = on_plane(0, 0), p1 = on_plane(1, 0), p2 = on_plane(0, 1);
    for (int i = 0; i < 10000; ++i) {
      // Both ends beyond the face's long edge (s + t > 1.01), so no point of the segment is
      // within the bounds of the face.
      const float s0 = 2 * any(), t0 = 2 * any(), s1 = 2 * any(), t1 = 2 * any();
      if (s0 + t0 < 1.01f || s1 + t1 < 1.01f) continue;
      const math::Vec3 from = on_plane(s0, t0), to = on_plane(s1, t1);
      const math::Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
      const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      if (!(length > 0)) continue;
      ++tried;
      hits += SegmentHitsTriangle({d.x / length, d.y / length, d.z / length}, from, p0, p1, p2, length, true).hit;
    }
  }
  EXPECT_GT(tried, 5000);
  EXPECT_EQ(hits, 0);
}

}  // namespace
}  // namespace varnel::meshops
