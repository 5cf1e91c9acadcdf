// The texture set-up.
//
// Edge x and every attribute are value x 256. Differences are taken in 32 bits, not 16, so that
// an edge between two saturated far-off vertices (-32768 and 32767) keeps its true slope instead
// of wrapping; 65535 x 256 still fits comfortably. The per-row step is the exact quotient
// rounded to nearest, the precise form of the approximate reciprocal the step may use.

#include "raster/texture_filler.h"

#include <algorithm>

#include "raster/texture_span_kernels.h"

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

// Rows y .. end - 1 between sides a and b, advancing both after each row; draw_row(y, x_a,
// attributes a, x_b, attributes b) draws one row.
template <class DrawRow>
inline void WalkRows(int& y, int end, EdgePoint& a, const EdgePoint& a_step, EdgePoint& b, const EdgePoint& b_step,
                     DrawRow& draw_row) {
  for (; y < end; ++y) {
    draw_row(y, a.x >> fixed::kFraction8, a.attributes, b.x >> fixed::kFraction8, b.attributes);
    Step(a, a_step);
    Step(b, b_step);
  }
}

template <class DrawRow>
void Walk(const PackedPoint (&points)[3], const TextureVertex (&vertices)[3], int top, int bottom, DrawRow&& draw_row) {
  const VertexOrder order = SortByY(points);
  const PackedPoint p0 = points[order.index[0]], p1 = points[order.index[1]], p2 = points[order.index[2]];
  const EdgePoint v0 = PointOf(p0, vertices[order.index[0]]);
  const EdgePoint v1 = PointOf(p1, vertices[order.index[1]]);
  const EdgePoint v2 = PointOf(p2, vertices[order.index[2]]);
  top = std::max<int>(p0.y, top);
  bottom = std::min<int>(p2.y, bottom);
  if (top >= bottom) return;

  const EdgePoint long_step = StepsOf(v0, p0, v2, p2);
  EdgePoint a = After(v0, long_step, top - p0.y);
  int y = top;
  const int middle = std::min<int>(p1.y, bottom);
  if (y < middle) {
    const EdgePoint step = StepsOf(v0, p0, v1, p1);
    EdgePoint b = After(v0, step, y - p0.y);
    WalkRows(y, middle, a, long_step, b, step, draw_row);
  }
  if (y < bottom) {
    const EdgePoint step = StepsOf(v1, p1, v2, p2);
    EdgePoint b = After(v1, step, y - p1.y);
    WalkRows(y, bottom, a, long_step, b, step, draw_row);
  }
}

// The walk with a known entry's span inlined into each row.
template <class Kernel>
void WalkWith(const PackedPoint (&points)[3], const TextureVertex (&vertices)[3], const TextureTarget& target) {
  Walk(points, vertices, target.y_min, target.y_max,
       [&target](int y, int x_a, const TextureAttributes& a, int x_b, const TextureAttributes& b) {
         span_kernel::DrawSpan<Kernel>(target, y, x_a, a, x_b, b);
       });
}

}  // namespace

void TextureSetUp(const PackedPoint (&points)[3], const TextureVertex (&vertices)[3], int y_min, int y_max,
                  const IntCanvas& canvas, const TextureMaps& maps, TextureSpan span) {
  if (span == nullptr) return;
  const RowRange rows = ClipRows(y_min, y_max, canvas.height);
  if (rows.begin >= rows.end) return;
  const TextureTarget target{canvas, maps, rows.begin, rows.end};
  // The table's own entries are drawn by their kernels inline; any other span through its row.
  if (span == PlainTextureSpan) return WalkWith<span_kernel::Plain>(points, vertices, target);
  if (span == BumpEnvironmentSpan) return WalkWith<span_kernel::BumpEnvironment>(points, vertices, target);
  if (span == BumpTextureSpan) return WalkWith<span_kernel::BumpTexture>(points, vertices, target);
  if (span == DoubleTextureSpan) return WalkWith<span_kernel::DoubleTexture>(points, vertices, target);
  Walk(points, vertices, target.y_min, target.y_max,
       [&target, span](int y, int x_a, const TextureAttributes& a, int x_b, const TextureAttributes& b) {
         TextureSpanRow row;
         row.y = y;
         row.x_a = x_a;
         row.x_b = x_b;
         row.a = a;
         row.b = b;
         row.target = &target;
         span(row);
       });
}

}  // namespace varnel::raster
