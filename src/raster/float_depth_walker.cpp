// The float-depth walker's flat span and the PrepassWalker, over the walk of float_depth_walk.h.

#include "raster/float_depth_walker.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace varnel::raster {

namespace {

// The built-in span (FloatFlatSpan), inlined into the walk.
inline void FlatSpanStep(const FloatCanvas& canvas, int y, int x_a, float z_a, int x_b, float z_b,
                         std::uint32_t colour) {
  if (x_a == x_b) return;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(z_a, z_b);
  }
  const int width = canvas.width;
  if (x_a >= width || x_b <= 0) return;
  const float dz = (z_b - z_a) * (1.0f / static_cast<float>(x_b - x_a));
  if (x_a < 0) {
    z_a += static_cast<float>(-x_a) * dz;
    x_a = 0;
  }
  if (x_b > width) x_b = width;
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  std::uint32_t* color_row = canvas.color + row;
  float* depth_row = canvas.depth + row;
  float depth = z_a;
  for (int x = x_a; x < x_b; ++x, depth += dz) {
    if (depth < depth_row[x]) {
      depth_row[x] = depth;
      color_row[x] = colour;
    }
  }
}

}  // namespace

void FloatFlatSpan(const FloatCanvas& canvas, int y, int x_a, float z_a, int x_b, float z_b, std::uint32_t colour) {
  FlatSpanStep(canvas, y, x_a, z_a, x_b, z_b, colour);
}

void FloatFlatFiller(const PackedPoint (&points)[3], const float (&z)[3], std::uint32_t colour, int y_min, int y_max,
                     const FloatCanvas& canvas) {
  const RowRange rows = ClipRows(y_min, y_max, canvas.height);
  WalkRows(points, z, rows.begin, rows.end,
       [&](int y, int x_a, float z_a, int x_b, float z_b) { FlatSpanStep(canvas, y, x_a, z_a, x_b, z_b, colour); });
}

void PrepassWalker(const PackedPoint (&points)[3], const float (&z)[3], PrepassSpan span, void* target,
                   PrepassExtent extent, std::uint32_t* image) {
  PrepassWalkerRows(points, z, span, target, extent, image, 0, extent.height);
}

void PrepassWalkerRows(const PackedPoint (&points)[3], const float (&z)[3], PrepassSpan span, void* target,
                       PrepassExtent extent, std::uint32_t* image, int row_begin, int row_end) {
  if (span == nullptr) return;
  PrepassRow r;
  r.extent = extent;
  r.target = target;
  r.image = image;
  WalkRows(points, z, std::max(row_begin, 0), std::min<int>(row_end, extent.height),
       [&](int y, int x_a, float z_a, int x_b, float z_b) {
         r.x_a = x_a;
         r.x_b = x_b;
         r.y = y;
         r.z_a = z_a;
         r.z_b = z_b;
         span(r);
       });
}

}  // namespace varnel::raster
