// The texture set-up.
//
// Edge x and every attribute are value x 256. Differences are taken in 32 bits, not 16, so that
// an edge between two saturated far-off vertices (-32768 and 32767) keeps its true slope instead
// of wrapping; 65535 x 256 still fits comfortably. The per-row step is the exact quotient
// rounded to nearest, the precise form of the approximate reciprocal the step may use.

#include "raster/texture_filler.h"

#include <algorithm>

namespace varnel::raster {

namespace {

// One side of the walk: x and the span attributes, each x 256.
struct EdgePoint {
  std::int32_t x = 0;
  TextureAttributes attributes;
};

EdgePoint PointOf(PackedPoint p, const TextureVertex& v) {
  constexpr std::int32_t one = 1 << fixed::kFraction8;
  return {p.x * one, {v.tu * one, v.tv * one, v.eu * one, v.ev * one, v.z * one}};
}

// The per-row steps from a to b (b.y >= a.y); dy = 0 gives zero steps, never used.
EdgePoint StepsOf(const EdgePoint& a, PackedPoint pa, const EdgePoint& b, PackedPoint pb) {
  const std::int32_t dy = pb.y - pa.y;
  if (dy == 0) return {};
  // The values are already x 256, so (end - start) / dy is the step with 8 fraction bits.
  auto step = [dy](std::int32_t start, std::int32_t end) { return DivRoundNearest(end - start, dy); };
  const TextureAttributes& s = a.attributes;
  const TextureAttributes& e = b.attributes;
  return {step(a.x, b.x), {step(s.tu, e.tu), step(s.tv, e.tv), step(s.eu, e.eu), step(s.ev, e.ev), step(s.z, e.z)}};
}

// The point k rows down its edge; k is below the edge's dy, so the products stay within the
// edge's own differences (plus k/2 of rounding).
EdgePoint After(const EdgePoint& start, const EdgePoint& step, std::int64_t k) {
  auto at = [k](std::int32_t value, std::int32_t s) { return static_cast<std::int32_t>(value + k * s); };
  const TextureAttributes& a = start.attributes;
  const TextureAttributes& d = step.attributes;
  return {at(start.x, step.x), {at(a.tu, d.tu), at(a.tv, d.tv), at(a.eu, d.eu), at(a.ev, d.ev), at(a.z, d.z)}};
}

inline void Step(EdgePoint& p, const EdgePoint& step) {
  p.x += step.x;
  p.attributes.tu += step.attributes.tu;
  p.attributes.tv += step.attributes.tv;
  p.attributes.eu += step.attributes.eu;
  p.attributes.ev += step.attributes.ev;
  p.attributes.z += step.attributes.z;
}

// Rows y .. end - 1 between sides a and b, advancing both after each row.
inline void WalkRows(int& y, int end, EdgePoint& a, const EdgePoint& a_step, EdgePoint& b, const EdgePoint& b_step,
                     const TextureTarget& target, TextureSpan span) {
  TextureSpanRow row;
  row.target = &target;
  for (; y < end; ++y) {
    row.y = y;
    row.x_a = a.x >> fixed::kFraction8;
    row.x_b = b.x >> fixed::kFraction8;
    row.a = a.attributes;
    row.b = b.attributes;
    span(row);
    Step(a, a_step);
    Step(b, b_step);
  }
}

}  // namespace

void TextureSetUp(const PackedPoint (&points)[3], const TextureVertex (&vertices)[3], int y_min, int y_max,
                  const IntCanvas& canvas, const TextureMaps& maps, TextureSpan span) {
  if (span == nullptr) return;
  const VertexOrder order = SortByY(points);
  const PackedPoint p0 = points[order.index[0]], p1 = points[order.index[1]], p2 = points[order.index[2]];
  const EdgePoint v0 = PointOf(p0, vertices[order.index[0]]);
  const EdgePoint v1 = PointOf(p1, vertices[order.index[1]]);
  const EdgePoint v2 = PointOf(p2, vertices[order.index[2]]);
  const RowRange rows = ClipRows(y_min, y_max, canvas.height);
  const int top = std::max<int>(p0.y, rows.begin);
  const int bottom = std::min<int>(p2.y, rows.end);
  if (top >= bottom) return;
  const TextureTarget target{canvas, maps, rows.begin, rows.end};

  const EdgePoint long_step = StepsOf(v0, p0, v2, p2);
  EdgePoint a = After(v0, long_step, top - p0.y);
  int y = top;
  const int middle = std::min<int>(p1.y, bottom);
  if (y < middle) {
    const EdgePoint step = StepsOf(v0, p0, v1, p1);
    EdgePoint b = After(v0, step, y - p0.y);
    WalkRows(y, middle, a, long_step, b, step, target, span);
  }
  if (y < bottom) {
    const EdgePoint step = StepsOf(v1, p1, v2, p2);
    EdgePoint b = After(v1, step, y - p1.y);
    WalkRows(y, bottom, a, long_step, b, step, target, span);
  }
}

}  // namespace varnel::raster
