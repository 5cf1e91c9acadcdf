// FitUnitCube: centre the points on the origin and scale their longest side to -1..1.

#include <algorithm>
#include <cmath>

#include "meshops/refresh.h"

namespace varnel::meshops {

FitResult FitUnitCube(Vec3* points, std::uint32_t count) {
  FitResult result;
  if (count == 0) return result;
  Vec3 lo = points[0], hi = points[0];
  for (std::uint32_t i = 1; i < count; ++i) {
    const Vec3& p = points[i];
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const Vec3 half{(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2};
  result.centre = {hi.x - half.x, hi.y - half.y, hi.z - half.z};
  const float largest = std::max({half.x, half.y, half.z});
  // An exact reciprocal; a flat bounding box (all points equal) keeps scale 1 so the points
  // stay finite.
  result.scale = largest > 0 && std::isfinite(largest) ? 1.0f / largest : 1.0f;
  for (std::uint32_t i = 0; i < count; ++i) {
    Vec3& p = points[i];
    p = {(p.x - result.centre.x) * result.scale, (p.y - result.centre.y) * result.scale,
         (p.z - result.centre.z) * result.scale};
  }
  return result;
}

}  // namespace varnel::meshops
