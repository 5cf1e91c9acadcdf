// The AttributeWalker: the one triangle walk with the pre-pass's x and z (FloatDepthPolicy), and
// the normal and texture coordinates stepped along the same edges.

#include "pixel/attribute_walker.h"

#include <algorithm>


namespace varnel::pixel {

// A side's x at k rows down its edge is x_start + k round(dx x 1024 / dy), within k / 2 units of
// 1 / 1024 of the exact edge, which lies between the edge's ends; so every drawn column lies
// within dy / 2048 + 1 pixels of the vertices' x range.
bool FaceMayReach(const raster::PackedPoint (&points)[3], const raster::RasterRegion& region) {
  const int y_low = std::min({points[0].y, points[1].y, points[2].y});
  const int y_high = std::max({points[0].y, points[1].y, points[2].y});
  if (y_high <= region.y_min || y_low >= region.y_max || y_low == y_high) return false;
  const int margin = (y_high - y_low) / 2048 + 1;
  const int x_low = std::min({points[0].x, points[1].x, points[2].x});
  const int x_high = std::max({points[0].x, points[1].x, points[2].x});
  return x_high + margin > region.x_min && x_low - margin < region.x_max;
}

void AttributeWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], PixelSpan span,
                     const PixelTarget& target) {
  if (!FaceMayReach(points, target.region)) return;
  WalkSpanRows<walk::XStep::Rounded, PixelSpanRow>(points, ends, target, span);
}

}  // namespace varnel::pixel
