// The Gouraud filler.
//
// Edge x is 24.8 (x x 256); every lane starts at its value x 256. Per-row steps are
// trunc(32768 / dy) x difference >> 7, so one row moves an edge by difference / dy with 8
// fraction bits. At the span, x and the colour lanes drop their fractions (>> 8); depth keeps
// its 8 fraction bits, the unit of the DepthBuffer.

#include "raster/gouraud_filler.h"

#include <algorithm>
#include <utility>

namespace varnel::raster {

namespace {

struct Edge {
  std::int32_t x = 0, blue = 0, green = 0, red = 0, z = 0;
};

Edge StartOf(PackedPoint p, const GouraudLanes& l) {
  return {p.x * 256, l.blue * 256, l.green * 256, l.red * 256, l.depth * 256};
}

// Per-row steps from a to b (b.y >= a.y); dy = 0 gives zero steps, never used.
Edge StepsOf(PackedPoint a, const GouraudLanes& la, PackedPoint b, const GouraudLanes& lb) {
  const std::int32_t dy = b.y - a.y;
  if (dy == 0) return {};
  const std::int32_t r = fixed::DivTrunc(32768, dy);
  return {fixed::MulShiftFloor(r, b.x - a.x, 7), fixed::MulShiftFloor(r, lb.blue - la.blue, 7),
          fixed::MulShiftFloor(r, lb.green - la.green, 7), fixed::MulShiftFloor(r, lb.red - la.red, 7),
          fixed::MulShiftFloor(r, lb.depth - la.depth, 7)};
}

// k steps of an edge; k is below the edge's dy, so every product stays within the edge's span.
Edge Advance(const Edge& start, const Edge& step, std::int32_t k) {
  return {start.x + k * step.x, start.blue + k * step.blue, start.green + k * step.green, start.red + k * step.red,
          start.z + k * step.z};
}

void Step(Edge& e, const Edge& step) {
  e.x += step.x;
  e.blue += step.blue;
  e.green += step.green;
  e.red += step.red;
  e.z += step.z;
}

GouraudSpanEnd SpanEndOf(const Edge& e) { return {e.x >> 8, e.z, e.blue >> 8, e.green >> 8, e.red >> 8}; }

inline std::uint32_t Channel(std::int32_t accumulator) {
  return static_cast<std::uint32_t>(std::clamp(accumulator >> 8, 0, 255));
}

}  // namespace

void GouraudSpan(const IntCanvas& canvas, int y, GouraudSpanEnd a, GouraudSpanEnd b) {
  if (a.x == b.x) return;
  if (a.x > b.x) std::swap(a, b);
  const int width = canvas.width;
  if (a.x >= width || b.x <= 0) return;
  const std::int64_t r = fixed::DivTrunc(32768, b.x - a.x);
  // Depth differences reach 2^24, so (dz r) needs more than 32 bits.
  const std::int32_t dz = static_cast<std::int32_t>((static_cast<std::int64_t>(b.z - a.z) * r) >> 15);
  const std::int32_t d_blue = fixed::MulShiftFloor(b.blue - a.blue, r, 7);
  const std::int32_t d_green = fixed::MulShiftFloor(b.green - a.green, r, 7);
  const std::int32_t d_red = fixed::MulShiftFloor(b.red - a.red, r, 7);
  if (a.x <= 0) {
    const std::int64_t k = -a.x;
    a.z += static_cast<std::int32_t>(k * dz);
    a.blue += static_cast<std::int32_t>((k * d_blue) >> 8);
    a.green += static_cast<std::int32_t>((k * d_green) >> 8);
    a.red += static_cast<std::int32_t>((k * d_red) >> 8);
    a.x = 0;
  }
  const int x_end = std::min(b.x, width);
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  std::uint32_t* color_row = canvas.color + row;
  std::int32_t* depth_row = canvas.depth + row;
  std::int32_t z = a.z;
  std::int32_t acc_blue = a.blue * 256, acc_green = a.green * 256, acc_red = a.red * 256;
  for (int x = a.x; x < x_end; ++x) {
    if (z < depth_row[x]) {
      depth_row[x] = z;
      color_row[x] = Channel(acc_blue) | Channel(acc_green) << 8 | Channel(acc_red) << 16;
    }
    z += dz;
    acc_blue += d_blue;
    acc_green += d_green;
    acc_red += d_red;
  }
}

void GouraudFiller(const PackedPoint (&points)[3], const GouraudLanes (&lanes)[3], int y_min, int y_max,
                   const IntCanvas& canvas) {
  const VertexOrder order = SortByY(points);
  const PackedPoint p0 = points[order.index[0]], p1 = points[order.index[1]], p2 = points[order.index[2]];
  const GouraudLanes& l0 = lanes[order.index[0]];
  const GouraudLanes& l1 = lanes[order.index[1]];
  const GouraudLanes& l2 = lanes[order.index[2]];
  const RowRange rows = ClipRows(y_min, y_max, canvas.height);
  const int top = std::max<int>(p0.y, rows.begin);
  const int bottom = std::min<int>(p2.y, rows.end);
  if (top >= bottom) return;

  const Edge long_step = StepsOf(p0, l0, p2, l2);
  Edge a = Advance(StartOf(p0, l0), long_step, top - p0.y);
  int y = top;
  const int middle = std::min<int>(p1.y, bottom);
  if (y < middle) {
    const Edge step = StepsOf(p0, l0, p1, l1);
    Edge b = Advance(StartOf(p0, l0), step, y - p0.y);
    for (; y < middle; ++y) {
      GouraudSpan(canvas, y, SpanEndOf(a), SpanEndOf(b));
      Step(a, long_step);
      Step(b, step);
    }
  }
  if (y < bottom) {
    const Edge step = StepsOf(p1, l1, p2, l2);
    Edge b = Advance(StartOf(p1, l1), step, y - p1.y);
    for (; y < bottom; ++y) {
      GouraudSpan(canvas, y, SpanEndOf(a), SpanEndOf(b));
      Step(a, long_step);
      Step(b, step);
    }
  }
}

}  // namespace varnel::raster
