// A face's area vector in double precision, from its float corners: the one test of a zero-area
// face, so that the report and the repairs agree on which faces are degenerate.
#pragma once

#include <cmath>

#include "math/vec.h"

namespace varnel::meshops {

struct TwiceArea {
  double x = 0, y = 0, z = 0;  // (b - a) x (c - a): twice the area, along the face's normal
  double Length() const { return std::sqrt(x * x + y * y + z * z); }
  bool Zero() const { return x == 0 && y == 0 && z == 0; }
};

inline TwiceArea FaceAreaVector(const math::Vec3& a, const math::Vec3& b, const math::Vec3& c) {
  const double ux = double{b.x} - a.x, uy = double{b.y} - a.y, uz = double{b.z} - a.z;
  const double vx = double{c.x} - a.x, vy = double{c.y} - a.y, vz = double{c.z} - a.z;
  return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

}  // namespace varnel::meshops
