// The texture set-up.
//
// Edge x and every attribute are value x 256. Differences are taken in 32 bits, not 16, so that
// an edge between two saturated far-off vertices (-32768 and 32767) keeps its true slope instead
// of wrapping; 65535 x 256 still fits comfortably. The per-row step is the exact quotient
// rounded to nearest, the precise form of the approximate reciprocal the step may use.

#include "raster/texture_filler.h"

#include "raster/texture_span_kernels.h"
#include "raster/triangle_walk.h"

namespace varnel::raster {

namespace {

// One side of the walk, or the per-row steps of one edge: x and the span attributes, each x 256.
struct EdgePoint {
  std::int32_t x = 0;
  TextureAttributes attributes;
};

// A span end: x as an integer and the attributes x 256.
struct TextureEnd {
  int x = 0;
  TextureAttributes attributes;
};

struct TexturePolicy {
  using Vertex = TextureVertex;
  using Edge = EdgePoint;
  using Side = EdgePoint;
  using End = TextureEnd;

  static EdgePoint PointOf(PackedPoint p, const TextureVertex& v) {
    constexpr std::int32_t one = 1 << fixed::kFraction8;
    return {p.x * one, {v.tu * one, v.tv * one, v.eu * one, v.ev * one, v.z * one}};
  }
  // Every step round((end - start) / dy) of the values x 256, so with 8 fraction bits; dy = 0
  // gives zero steps, never used.
  static Edge EdgeOf(PackedPoint pa, const TextureVertex& va, PackedPoint pb, const TextureVertex& vb) {
    const std::int32_t dy = pb.y - pa.y;
    if (dy == 0) return {};
    auto step = [dy](std::int32_t start, std::int32_t end) { return DivRoundNearest(end - start, dy); };
    const EdgePoint a = PointOf(pa, va), b = PointOf(pb, vb);
    const TextureAttributes& s = a.attributes;
    const TextureAttributes& e = b.attributes;
    return {step(a.x, b.x), {step(s.tu, e.tu), step(s.tv, e.tv), step(s.eu, e.eu), step(s.ev, e.ev), step(s.z, e.z)}};
  }
  // The point k rows down its edge; k is below the edge's dy, so the products stay within the
  // edge's own differences (plus k/2 of rounding).
  static Side Start(const Edge& step, PackedPoint p, const TextureVertex& v, std::int64_t k) {
    auto at = [k](std::int32_t value, std::int32_t s) { return static_cast<std::int32_t>(value + k * s); };
    const EdgePoint start = PointOf(p, v);
    const TextureAttributes& a = start.attributes;
    const TextureAttributes& d = step.attributes;
    return {at(start.x, step.x), {at(a.tu, d.tu), at(a.tv, d.tv), at(a.eu, d.eu), at(a.ev, d.ev), at(a.z, d.z)}};
  }
  static void Step(Side& p, const Edge& step) {
    p.x += step.x;
    p.attributes.tu += step.attributes.tu;
    p.attributes.tv += step.attributes.tv;
    p.attributes.eu += step.attributes.eu;
    p.attributes.ev += step.attributes.ev;
    p.attributes.z += step.attributes.z;
  }
  static End EndOf(const Side& p) { return {p.x >> fixed::kFraction8, p.attributes}; }
};

// The walk with a known entry's span inlined into each row; one function per entry, each with
// its own registers, called once per face.
template <class Kernel>
[[gnu::noinline]] void WalkWith(const PackedPoint (&points)[3], const TextureVertex (&vertices)[3], const TextureTarget& target) {
  WalkTriangle<TexturePolicy>(points, vertices, {target.y_min, target.y_max},
                              [&target](int y, const TextureEnd& a, const TextureEnd& b) {
                                span_kernel::DrawSpan<Kernel>(target, y, a.x, a.attributes, b.x, b.attributes);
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
  WalkTriangle<TexturePolicy>(points, vertices, {target.y_min, target.y_max},
                              [&target, span](int y, const TextureEnd& a, const TextureEnd& b) {
                                TextureSpanRow row;
                                row.y = y;
                                row.x_a = a.x;
                                row.x_b = b.x;
                                row.a = a.attributes;
                                row.b = b.attributes;
                                row.target = &target;
                                span(row);
                              });
}

}  // namespace varnel::raster
