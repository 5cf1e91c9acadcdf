// The float-depth walker, its flat span and the PrepassWalker.
//
// The x step of an edge is round(dx x 1024 / dy) in 22.10, the depth step dz / dy as a float.
// The sides at row y are computed from the edge start and (y - y_start) steps rather than by
// repeated addition, so a band of rows draws exactly what the whole triangle draws there.

#include "raster/float_depth_walker.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace varnel::raster {

namespace {

struct FloatEdge {
  std::int32_t x_start = 0;  // 22.10
  float z_start = 0;
  std::int32_t x_step = 0;
  float z_step = 0;

  std::int32_t XAt(std::int32_t k) const {
    return static_cast<std::int32_t>(x_start + static_cast<std::int64_t>(k) * x_step);
  }
  float ZAt(std::int32_t k) const { return z_start + static_cast<float>(k) * z_step; }
};

FloatEdge EdgeOf(PackedPoint a, float za, PackedPoint b, float zb) {
  FloatEdge e;
  e.x_start = a.x * 1024;
  e.z_start = za;
  const std::int32_t dy = b.y - a.y;
  if (dy == 0) return e;
  // Nearest, ties to even (the SSE2 conversion; the quotient is below 2^26, well inside 32 bits).
  e.x_step = _mm_cvtsd_si32(_mm_set_sd(static_cast<double>(b.x - a.x) * 1024.0 / dy));
  e.z_step = (zb - za) * (1.0f / static_cast<float>(dy));
  return e;
}

// Calls row(y, x_a, z_a, x_b, z_b) for the rows top..bottom - 1 of the triangle that lie in
// [row_begin, row_end).
template <class RowFn>
void Walk(const PackedPoint (&points)[3], const float (&z)[3], int row_begin, int row_end, RowFn&& row) {
  const VertexOrder order = SortByY(points);
  const PackedPoint p0 = points[order.index[0]], p1 = points[order.index[1]], p2 = points[order.index[2]];
  const float z0 = z[order.index[0]], z1 = z[order.index[1]], z2 = z[order.index[2]];
  const int top = std::max<int>(p0.y, row_begin);
  const int bottom = std::min<int>(p2.y, row_end);
  if (top >= bottom) return;
  const FloatEdge long_edge = EdgeOf(p0, z0, p2, z2);
  int y = top;
  const int middle = std::min<int>(p1.y, bottom);
  if (y < middle) {
    const FloatEdge upper = EdgeOf(p0, z0, p1, z1);
    for (; y < middle; ++y) {
      const std::int32_t k = y - p0.y;
      row(y, long_edge.XAt(k) >> 10, long_edge.ZAt(k), upper.XAt(k) >> 10, upper.ZAt(k));
    }
  }
  if (y < bottom) {
    const FloatEdge lower = EdgeOf(p1, z1, p2, z2);
    for (; y < bottom; ++y) {
      const std::int32_t k = y - p0.y, k1 = y - p1.y;
      row(y, long_edge.XAt(k) >> 10, long_edge.ZAt(k), lower.XAt(k1) >> 10, lower.ZAt(k1));
    }
  }
}

}  // namespace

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
  Walk(points, z, rows.begin, rows.end,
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
  Walk(points, z, std::max(row_begin, 0), std::min<int>(row_end, extent.height),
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
