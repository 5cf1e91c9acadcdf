// The walk of the float-depth walker (WalkRows, declared in float_depth_walker.h): edges in 22.10
// with the x step round(dx x 1024 / dy), depths as floats with the step dz / dy. The sides at
// row y are the edge start plus (y - y_start) steps rather than repeated additions, so a band of
// rows draws exactly what the whole triangle draws there.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "raster/raster_types.h"

namespace varnel::raster {

namespace walk {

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

inline FloatEdge EdgeOf(PackedPoint a, float za, PackedPoint b, float zb) {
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

}  // namespace walk

template <class RowFn>
void WalkRows(const PackedPoint (&points)[3], const float (&z)[3], int row_begin, int row_end, RowFn&& row) {
  using walk::EdgeOf;
  using walk::FloatEdge;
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

}  // namespace varnel::raster
