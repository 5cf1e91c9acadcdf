// The float-depth walker's attribute policies for the triangle walk, and WalkRows (declared in
// float_depth_walker.h): edges in 22.10 with the x step round(dx x 1024 / dy), depths as floats
// with the step dz x (1 / dy). A side at row y is its edge's start plus (y - y_start) steps,
// recomputed each row rather than added up: repeated float additions would drift from it, and
// this way a band of rows draws exactly what the whole triangle draws there.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "raster/raster_types.h"
#include "raster/triangle_walk.h"

namespace varnel::raster {

namespace walk {

// The 22.10 x of an edge: start and rounded per-row step.
struct EdgeX {
  std::int32_t x_start = 0;
  std::int32_t x_step = 0;

  std::int32_t XAt(std::int32_t k) const {
    return static_cast<std::int32_t>(x_start + static_cast<std::int64_t>(k) * x_step);
  }
};

inline EdgeX EdgeXOf(PackedPoint a, PackedPoint b) {
  EdgeX e;
  e.x_start = a.x * 1024;
  const std::int32_t dy = b.y - a.y;
  if (dy == 0) return e;
  // Nearest, ties to even (the SSE2 conversion; the quotient is below 2^26, well inside 32 bits).
  e.x_step = _mm_cvtsd_si32(_mm_set_sd(static_cast<double>(b.x - a.x) * 1024.0 / dy));
  return e;
}

// An edge with its depth: start + k z_step at k rows down.
struct FloatEdge {
  EdgeX x;
  float z_start = 0;
  float z_step = 0;

  float ZAt(std::int32_t k) const { return z_start + static_cast<float>(k) * z_step; }
};

// A side: its edge and the rows walked down it from the edge's start.
template <class Edge>
struct RowOf {
  Edge edge;
  std::int32_t k = 0;
};

// A span end of the float walk.
struct FloatEnd {
  int x = 0;
  float z = 0;
};

// x and float depth: the PrepassWalker and the float-depth flat filler.
struct FloatDepthPolicy {
  using Vertex = float;
  using Edge = FloatEdge;
  using Side = RowOf<FloatEdge>;
  using End = FloatEnd;

  static Edge EdgeOf(PackedPoint a, float za, PackedPoint b, float zb) {
    FloatEdge e{EdgeXOf(a, b), za, 0};
    const std::int32_t dy = b.y - a.y;
    if (dy != 0) e.z_step = (zb - za) * (1.0f / static_cast<float>(dy));
    return e;
  }
  static Side Start(const Edge& e, PackedPoint, float, std::int32_t k) { return {e, k}; }
  static void Step(Side& s, const Edge&) { ++s.k; }
  static End EndOf(const Side& s) { return {s.edge.x.XAt(s.k) >> fixed::kEdge22_10, s.edge.ZAt(s.k)}; }
};

// The x of FloatDepthPolicy alone, for spans that use no depth (the shadow darkening): the same
// columns without the float work.
struct FloatEdgeXPolicy {
  struct Vertex {};
  using Edge = EdgeX;
  using Side = RowOf<EdgeX>;
  using End = int;

  static Edge EdgeOf(PackedPoint a, const Vertex&, PackedPoint b, const Vertex&) { return EdgeXOf(a, b); }
  static Side Start(const Edge& e, PackedPoint, const Vertex&, std::int32_t k) { return {e, k}; }
  static void Step(Side& s, const Edge&) { ++s.k; }
  static End EndOf(const Side& s) { return s.edge.XAt(s.k) >> fixed::kEdge22_10; }
};

}  // namespace walk

template <class RowFn>
void WalkRows(const PackedPoint (&points)[3], const float (&z)[3], int row_begin, int row_end, RowFn&& row) {
  WalkTriangle<walk::FloatDepthPolicy>(points, z, {row_begin, row_end},
                                       [&](int y, walk::FloatEnd a, walk::FloatEnd b) { row(y, a.x, a.z, b.x, b.z); });
}

}  // namespace varnel::raster
