// SegmentHitsTriangle: the one segment-triangle test of the collided edges, their smoothing and
// the ray-cast shadows. Inline, since those searches run it in their innermost loops.
#pragma once

#include "math/vec.h"

namespace varnel::meshops {

struct TriangleHit {
  bool hit = false;
  float t = 0;  // distance along the direction to the hit point
  float u = 0;  // barycentric coordinates of the hit point: P0 + u (P1 - P0) + v (P2 - P0)
  float v = 0;
};

// The bounds of the test, as the 32-bit floats they are.
inline constexpr float kBarycentricSlack = 0.0001f;  // -slack < u <= 1 + slack, -slack < v, u + v <= 1 + slack
inline constexpr float kSegmentNear = 0.000001f;     // a segment hit needs kSegmentNear < t <= length

// The Moeller-Trumbore test with both sides of the triangle counted: the line origin + t
// direction (direction of unit length) against the triangle P0, P1, P2. With segment set a hit
// also needs kSegmentNear < t <= length; without it the test is for the whole line beyond
// every t. A determinant of 0 (the line parallel to the plane, or a triangle without area) hits
// nothing, and so does any non-finite input.
//
// Evaluated in double precision from the float inputs: the result is then the true answer for
// those inputs up to the bounds, rather than rounding noise where the determinant is small
// (a segment almost in the plane of a face far from its origin), so that a search that only
// looks at the faces whose boxes (widened by the bounds) meet the segment finds every hit this
// test reports.
inline TriangleHit SegmentHitsTriangle(const math::Vec3& direction, const math::Vec3& origin, const math::Vec3& p0, const math::Vec3& p1,
                                       const math::Vec3& p2, float length, bool segment) {
  const double dx = direction.x, dy = direction.y, dz = direction.z;
  const double e1x = static_cast<double>(p1.x) - p0.x, e1y = static_cast<double>(p1.y) - p0.y,
               e1z = static_cast<double>(p1.z) - p0.z;
  const double e2x = static_cast<double>(p2.x) - p0.x, e2y = static_cast<double>(p2.y) - p0.y,
               e2z = static_cast<double>(p2.z) - p0.z;
  // Pv = D x E2, det = E1 . Pv; no rejection by the sign of det.
  const double pvx = dy * e2z - dz * e2y, pvy = dz * e2x - dx * e2z, pvz = dx * e2y - dy * e2x;
  const double det = e1x * pvx + e1y * pvy + e1z * pvz;
  TriangleHit out;
  if (!(det != 0.0)) return out;
  const double inv = 1.0 / det;
  const double tx = static_cast<double>(origin.x) - p0.x, ty = static_cast<double>(origin.y) - p0.y,
               tz = static_cast<double>(origin.z) - p0.z;
  const double u = (tx * pvx + ty * pvy + tz * pvz) * inv;
  constexpr double kLow = -static_cast<double>(kBarycentricSlack);
  constexpr double kHigh = 1.0 + static_cast<double>(kBarycentricSlack);
  if (!(u > kLow && u <= kHigh)) return out;
  // Qv = T x E1.
  const double qvx = ty * e1z - tz * e1y, qvy = tz * e1x - tx * e1z, qvz = tx * e1y - ty * e1x;
  const double v = (dx * qvx + dy * qvy + dz * qvz) * inv;
  if (!(v > kLow && u + v <= kHigh)) return out;
  const double t = (e2x * qvx + e2y * qvy + e2z * qvz) * inv;
  if (segment && !(t > static_cast<double>(kSegmentNear) && t <= static_cast<double>(length))) return out;
  if (!segment && !(t == t)) return out;
  out.hit = true;
  out.t = static_cast<float>(t);
  out.u = static_cast<float>(u);
  out.v = static_cast<float>(v);
  return out;
}

}  // namespace varnel::meshops
