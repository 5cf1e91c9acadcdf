// FitUnitCube: centre the points on the origin and scale their longest side to -1..1.

#include <algorithm>
#include <cmath>

#include "meshops/refresh.h"

namespace varnel::meshops {

FitResult FitUnitCube(math::Vec3* points, std::uint32_t count) {
  FitResult result;
  if (count == 0) return result;
  math::Vec3 lo = points[0], hi = points[0];
  for (std::uint32_t i = 1; i < count; ++i) {
    const math::Vec3& p = points[i];
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // Extents in double: an object spanning most of the float range still gets a finite centre
  // and scale instead of an overflowed extent.
  const double half_x = (double{hi.x} - lo.x) / 2, half_y = (double{hi.y} - lo.y) / 2,
               half_z = (double{hi.z} - lo.z) / 2;
  const double centre_x = hi.x - half_x, centre_y = hi.y - half_y, centre_z = hi.z - half_z;
  result.centre = {static_cast<float>(centre_x), static_cast<float>(centre_y), static_cast<float>(centre_z)};
  const double largest = std::max({half_x, half_y, half_z});
  // An exact reciprocal; a flat bounding box (all points equal) keeps scale 1 so the points
  // stay finite.
  const double scale = largest > 0 && std::isfinite(largest) ? 1.0 / largest : 1.0;
  result.scale = static_cast<float>(scale);
  for (std::uint32_t i = 0; i < count; ++i) {
    math::Vec3& p = points[i];
    p = {static_cast<float>((p.x - centre_x) * scale), static_cast<float>((p.y - centre_y) * scale),
         static_cast<float>((p.z - centre_z) * scale)};
  }
  return result;
}

void FitObject(mesh::MeshStore& mesh) {
  const FitResult fit = FitUnitCube(mesh.vertices.data(), mesh.vertex_count);
  mesh.file_units.ComposeFit(fit.centre, fit.scale);
}

}  // namespace varnel::meshops
