// EvaluateCurve: the Bezier and B-spline bases, the emitted parameter values, and the windows
// held to the arrays given.

#include "procedural/curve_evaluator.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel::procedural {
namespace {

void ExpectNear(const math::Vec3& got, const math::Vec3& want, float tolerance, const char* what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Control points with small integer coordinates, so that each expected point is a fraction
// worked from the four weights at its t.
const std::vector<math::Vec3> kControls = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};

TEST(EvaluateCurve, BezierOneWindowFourStepsEmitsQuarterToOne) {
  std::vector<math::Vec3> out(4);
  ASSERT_EQ(EvaluateCurve(kControls, CurveBasis::Bezier, 1, 4, out), 4u);
  // t = 1/4: weights 27/64, 27/64, 9/64, 1/64.
  ExpectNear(out[0], {(27 * 1 + 9 * 3 + 4) / 64.0f, (27 * 2 + 9 * 2) / 64.0f, (9 + 2) / 64.0f}, 1e-6f, "t = 0.25");
  // t = 1/2: weights 1/8, 3/8, 3/8, 1/8.
  ExpectNear(out[1], {(3 * 1 + 3 * 3 + 4) / 8.0f, (3 * 2 + 3 * 2) / 8.0f, (3 + 2) / 8.0f}, 1e-6f, "t = 0.5");
  // t = 3/4: weights 1/64, 9/64, 27/64, 27/64.
  ExpectNear(out[2], {(9 * 1 + 27 * 3 + 27 * 4) / 64.0f, (9 * 2 + 27 * 2) / 64.0f, (27 + 27 * 2) / 64.0f}, 1e-6f,
             "t = 0.75");
  // t = 1 is exact: the last point is control point 3 itself; t = 0 is never emitted.
  EXPECT_EQ(out[3], kControls[3]);
}

TEST(EvaluateCurve, BezierPiecesShareEndPoints) {
  // Two pieces over 7 points: the second starts at index 3, so its t = 1 is point 6.
  std::vector<math::Vec3> controls = kControls;
  for (const math::Vec3& p : {math::Vec3{5, -1, 2}, math::Vec3{6, -1, 3}, math::Vec3{8, 0, 3}}) controls.push_back(p);
  std::vector<math::Vec3> out(8);
  ASSERT_EQ(EvaluateCurve(controls, CurveBasis::Bezier, 2, 4, out), 8u);
  EXPECT_EQ(out[3], controls[3]);
  EXPECT_EQ(out[7], controls[6]);
}

TEST(EvaluateCurve, BSplineOfEqualPointsIsThatPoint) {
  const std::vector<math::Vec3> same(4, math::Vec3{2.5f, -1.25f, 7.0f});
  std::vector<math::Vec3> out(20);
  ASSERT_EQ(EvaluateCurve(same, CurveBasis::BSpline, 1, 20, out), 20u);
  // The basis sums to 1 for every t (up to the rounding of the four float weights).
  for (const math::Vec3& p : out) ExpectNear(p, same[0], 1e-5f, "equal points");
}

TEST(EvaluateCurve, BSplineWindowsSlideByOneAndJoin) {
  // Window w ends at (P[w+1] + 4 P[w+2] + P[w+3]) / 6, where window w + 1 would begin.
  const std::vector<math::Vec3> controls = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 6}, {-6, 0, 6}};
  std::vector<math::Vec3> out(16);
  ASSERT_EQ(EvaluateCurve(controls, CurveBasis::BSpline, 2, 8, out), 16u);
  ExpectNear(out[7], {(6 + 24 + 0) / 6.0f, (0 + 24 + 6) / 6.0f, (0 + 0 + 6) / 6.0f}, 1e-5f, "end of window 0");
  ExpectNear(out[15], {(6 + 0 - 6) / 6.0f, (6 + 24 + 0) / 6.0f, (0 + 24 + 6) / 6.0f}, 1e-5f, "end of window 1");
}

TEST(EvaluateCurve, WindowsHeldToTheArraysGiven) {
  struct Case {
    const char* name;
    CurveBasis basis;
    std::size_t controls, windows, steps, out, written;
  };
  const Case cases[] = {
      {"Bezier, all there", CurveBasis::Bezier, 7, 2, 4, 8, 8},
      {"Bezier, one point short of window 2", CurveBasis::Bezier, 6, 2, 4, 8, 4},
      {"B-spline, all there", CurveBasis::BSpline, 6, 3, 4, 12, 12},
      {"B-spline, controls for 2", CurveBasis::BSpline, 5, 3, 4, 12, 8},
      {"out holds one window", CurveBasis::BSpline, 6, 3, 4, 7, 4},
      {"fewer than 4 controls", CurveBasis::BSpline, 3, 1, 4, 4, 0},
      {"no steps", CurveBasis::Bezier, 4, 1, 0, 4, 0},
      {"no windows", CurveBasis::Bezier, 4, 0, 4, 4, 0},
  };
  for (const Case& c : cases) {
    const std::vector<math::Vec3> controls(c.controls, math::Vec3{1, 2, 3});
    // One guard element past the room the case gives.
    std::vector<math::Vec3> out(c.out + 1, math::Vec3{-9, -9, -9});
    EXPECT_EQ(EvaluateCurve(controls, c.basis, c.windows, c.steps, std::span<math::Vec3>(out).first(c.out)), c.written)
        << c.name;
    EXPECT_EQ(out[c.out], (math::Vec3{-9, -9, -9})) << c.name;
  }
  EXPECT_EQ(CurveControlsNeeded(CurveBasis::Bezier, 3), 10u);
  EXPECT_EQ(CurveControlsNeeded(CurveBasis::BSpline, 3), 6u);
  EXPECT_EQ(CurveControlsNeeded(CurveBasis::BSpline, 0), 0u);
}

}  // namespace
}  // namespace varnel::procedural
