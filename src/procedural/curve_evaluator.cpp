// EvaluateCurve: the Bezier and uniform B-spline bases.

#include "procedural/curve_evaluator.h"

#include <algorithm>
#include <cmath>

namespace varnel::procedural {
namespace {

// Samples piecewise cubic curves window by window, with the basis choosing both the stride through
// the control points and the point formula. Bezier points come from repeated interpolation with
// this helper, B-spline points from explicit weights. The functions share no state.
math::Vec3 Lerp(const math::Vec3& a, const math::Vec3& b, float t) {
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

// The uniform cubic B-spline of four points at t.
math::Vec3 BSplinePoint(const math::Vec3* p, float t) {
  const float t2 = t * t, t3 = t2 * t;
  constexpr float kSixth = 1.0f / 6.0f;
  // The weights sum to 1. At t = 1 they are 0, 1/6, 4/6, 1/6, the same blend the next window has
  // at t = 0, so windows join without a gap.
  const float b0 = (1.0f - 3.0f * t + 3.0f * t2 - t3) * kSixth, b1 = (4.0f - 6.0f * t2 + 3.0f * t3) * kSixth,
              b2 = (1.0f + 3.0f * t + 3.0f * t2 - 3.0f * t3) * kSixth, b3 = t3 * kSixth;
  return {b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x, b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y,
          b0 * p[0].z + b1 * p[1].z + b2 * p[2].z + b3 * p[3].z};
}

}  // namespace

math::Vec3 CubicBezierPoint(const math::Vec3& p0, const math::Vec3& p1, const math::Vec3& p2, const math::Vec3& p3, float t) {
  const math::Vec3 a = Lerp(p0, p1, t), b = Lerp(p1, p2, t), c = Lerp(p2, p3, t);
  return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

std::size_t CurveControlsNeeded(CurveBasis basis, std::size_t windows) {
  if (windows == 0) return 0;
  return basis == CurveBasis::Bezier ? 3 * windows + 1 : windows + 3;
}

std::size_t EvaluateCurve(std::span<const math::Vec3> controls, CurveBasis basis, std::size_t windows, std::size_t steps,
                          std::span<math::Vec3> out) {
  if (steps == 0) return 0;
  // The windows the control points can carry, then those the output has room for.
  std::size_t fit = 0;
  // Below four points the unsigned subtraction could wrap to a huge count, so fit stays 0. Ten
  // points carry 3 Bezier windows or 7 B-spline windows.
  if (controls.size() >= 4) fit = basis == CurveBasis::Bezier ? (controls.size() - 1) / 3 : controls.size() - 3;
  // The division rounds down, so a window is written whole or not at all.
  windows = std::min({windows, fit, out.size() / steps});

  const std::size_t stride = basis == CurveBasis::Bezier ? 3 : 1;
  const float step_count = static_cast<float>(steps);
  std::size_t written = 0;
  for (std::size_t w = 0; w < windows; ++w) {
    const math::Vec3* p = controls.data() + stride * w;
    for (std::size_t k = 1; k <= steps; ++k) {
      const float t = static_cast<float>(k) / step_count;
      out[written++] = basis == CurveBasis::Bezier ? CubicBezierPoint(p[0], p[1], p[2], p[3], t) : BSplinePoint(p, t);
    }
  }
  return written;
}

}  // namespace varnel::procedural
