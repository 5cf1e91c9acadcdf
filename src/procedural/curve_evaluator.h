// The CurveEvaluator: a piecewise cubic Bezier or uniform cubic B-spline sampled over an array of
// control points. Plain arrays in, plain arrays out; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "math/vec.h"

namespace varnel::procedural {

// The two curve kinds, in the order of the "Lp Bez/Bsp" states.
enum class CurveBasis : std::uint8_t { Bezier = 0, BSpline = 1 };

// The control points `windows` pieces read: 3 windows + 1 for Bezier (pieces share their end
// points), windows + 3 for the B-spline (a sliding window of four); 0 for no window.
std::size_t CurveControlsNeeded(CurveBasis basis, std::size_t windows);

// The cubic Bezier (1 - t)^3 P0 + 3 t (1 - t)^2 P1 + 3 t^2 (1 - t) P2 + t^3 P3, worked as three
// rounds of linear interpolation (std::lerp): t = 0 and t = 1 give P0 and P3 exactly, and a
// coordinate that all four points share comes out exactly, so equal points give that point.
math::Vec3 CubicBezierPoint(const math::Vec3& p0, const math::Vec3& p1, const math::Vec3& p2, const math::Vec3& p3, float t);

// EvaluateCurve: window w (w = 0 .. windows - 1) takes the four control points from index 3w
// (Bezier) or w (B-spline) and emits b0(t) P0 + b1(t) P1 + b2(t) P2 + b3(t) P3 for t = k / steps,
// k = 1 .. steps (t = 0 of a window is never emitted, t = 1 is), with
//   Bezier:   (1 - t)^3, 3 t (1 - t)^2, 3 t^2 (1 - t), t^3;
//   B-spline: (1 - 3t + 3t^2 - t^3) / 6, (4 - 6t^2 + 3t^3) / 6, (1 + 3t + 3t^2 - 3t^3) / 6, t^3 / 6.
// Returns the number of points written, windows x steps; windows is reduced to those whose
// control points `controls` holds and whose points `out` has room for, so nothing is read or
// written past either. Every caller asks for a multiple of 4 steps, but any count works. t =
// k / steps is an exact division and the Bezier pieces are CubicBezierPoint, so a piece ends
// exactly on its control point 3.
std::size_t EvaluateCurve(std::span<const math::Vec3> controls, CurveBasis basis, std::size_t windows, std::size_t steps,
                          std::span<math::Vec3> out);

}  // namespace varnel::procedural
