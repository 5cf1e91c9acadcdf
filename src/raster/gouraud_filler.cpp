// The Gouraud filler.
//
// Edge x is 24.8 (x x 256); every lane starts at its value x 256. Per-row steps are
// trunc(32768 / dy) x difference >> 7, so one row moves an edge by difference / dy with 8
// fraction bits. At the span, x and the colour lanes drop their fractions (>> 8); depth keeps
// its 8 fraction bits, the unit of the DepthBuffer.

#include "raster/gouraud_filler.h"

#include <emmintrin.h>

#include <algorithm>
#include <utility>

namespace varnel::raster {

namespace {

// One side of the walk: x in 24.8, depth x 256, and the colour lanes (blue, green, red, 0) x 256
// in one vector, so that a row's step of all three is one addition.
struct Edge {
  std::int32_t x = 0;
  std::int32_t z = 0;
  __m128i colour = _mm_setzero_si128();
};

// Per-row steps from a to b (b.y >= a.y), with the colour steps kept as scalars for Advance;
// dy = 0 gives zero steps, never used.
struct EdgeSteps {
  std::int32_t x = 0, z = 0;
  std::int32_t colour[3] = {0, 0, 0};
  __m128i colour_vector = _mm_setzero_si128();
};

EdgeSteps StepsOf(PackedPoint a, const GouraudLanes& la, PackedPoint b, const GouraudLanes& lb) {
  EdgeSteps e;
  const std::int32_t dy = b.y - a.y;
  if (dy == 0) return e;
  const std::int32_t r = fixed::DivTruncFast(32768, dy);
  e.x = fixed::MulShiftFloor(r, b.x - a.x, 7);
  e.z = fixed::MulShiftFloor(r, lb.depth - la.depth, 7);
  e.colour[0] = fixed::MulShiftFloor(r, lb.blue - la.blue, 7);
  e.colour[1] = fixed::MulShiftFloor(r, lb.green - la.green, 7);
  e.colour[2] = fixed::MulShiftFloor(r, lb.red - la.red, 7);
  e.colour_vector = _mm_setr_epi32(e.colour[0], e.colour[1], e.colour[2], 0);
  return e;
}

// The edge from vertex p after k rows; k is below the edge's dy, so every product stays within
// the edge's own span.
Edge StartAfter(PackedPoint p, const GouraudLanes& l, const EdgeSteps& step, std::int32_t k) {
  return {p.x * 256 + k * step.x, l.depth * 256 + k * step.z,
          _mm_setr_epi32(l.blue * 256 + k * step.colour[0], l.green * 256 + k * step.colour[1],
                         l.red * 256 + k * step.colour[2], 0)};
}

void Step(Edge& e, const EdgeSteps& step) {
  e.x += step.x;
  e.z += step.z;
  e.colour = _mm_add_epi32(e.colour, step.colour_vector);
}

// A span end inside the walk: x and the colour lanes without their fractions, depth with.
struct SpanEnd {
  int x;
  std::int32_t z;
  __m128i colour;  // blue, green, red, 0 as integers
};

inline SpanEnd SpanEndOf(const Edge& e) { return {e.x >> 8, e.z, _mm_srai_epi32(e.colour, 8)}; }

// The colour steps per pixel, ((b - a) r) >> 7 lane by lane. Lane differences of at most 511
// times r <= 32768 stay below 2^24, so the float product is exact and truncates to the integer
// product; larger differences (not from light maps) take the scalar products.
inline __m128i ColourSteps(__m128i difference, std::int32_t r) {
  const __m128i limit = _mm_set1_epi32(511);
  const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(difference, limit),
                                       _mm_cmplt_epi32(difference, _mm_sub_epi32(_mm_setzero_si128(), limit)));
  if (_mm_movemask_epi8(outside) == 0) {
    const __m128 product = _mm_mul_ps(_mm_cvtepi32_ps(difference), _mm_set1_ps(static_cast<float>(r)));
    return _mm_srai_epi32(_mm_cvttps_epi32(product), 7);
  }
  alignas(16) std::int32_t d[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(d), difference);
  return _mm_setr_epi32(fixed::MulShiftFloor(d[0], r, 7), fixed::MulShiftFloor(d[1], r, 7),
                        fixed::MulShiftFloor(d[2], r, 7), fixed::MulShiftFloor(d[3], r, 7));
}

// The span step (GouraudSpan), inlined into the triangle walk.
inline void SpanStep(const IntCanvas& canvas, int y, SpanEnd a, SpanEnd b) {
  if (a.x == b.x) return;
  if (a.x > b.x) std::swap(a, b);
  const int width = canvas.width;
  if (a.x >= width || b.x <= 0) return;
  const std::int32_t r = fixed::DivTruncFast(32768, b.x - a.x);
  // Depth differences reach 2^24, so (dz r) needs more than 32 bits.
  const std::int32_t dz = static_cast<std::int32_t>((static_cast<std::int64_t>(b.z - a.z) * r) >> 15);
  const __m128i dc = ColourSteps(_mm_sub_epi32(b.colour, a.colour), r);
  if (a.x <= 0) {
    // k dc may pass 2^31: the left clip takes its products in 64 bits, lane by lane.
    const std::int64_t k = -a.x;
    alignas(16) std::int32_t lane[4], step[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lane), a.colour);
    _mm_store_si128(reinterpret_cast<__m128i*>(step), dc);
    for (int i = 0; i < 3; ++i) lane[i] += static_cast<std::int32_t>((k * step[i]) >> 8);
    a.colour = _mm_load_si128(reinterpret_cast<const __m128i*>(lane));
    a.z += static_cast<std::int32_t>(k * dz);
    a.x = 0;
  }
  const int x_end = std::min(b.x, width);
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  std::uint32_t* color_row = canvas.color + row;
  std::int32_t* depth_row = canvas.depth + row;
  std::int32_t z = a.z;
  __m128i accumulator = _mm_slli_epi32(a.colour, 8);
  for (int x = a.x; x < x_end; ++x) {
    // >> 8, then the two saturating packs clamp each channel to 0..255 (the 16-bit pack cannot
    // bind: the accumulators stay far inside 2^23); the fourth lane is 0, the top byte.
    const __m128i channels = _mm_srai_epi32(accumulator, 8);
    const __m128i words = _mm_packs_epi32(channels, channels);
    const auto colour = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    if (z < depth_row[x]) {
      depth_row[x] = z;
      color_row[x] = colour;
    }
    z += dz;
    accumulator = _mm_add_epi32(accumulator, dc);
  }
}

}  // namespace

void GouraudSpan(const IntCanvas& canvas, int y, GouraudSpanEnd a, GouraudSpanEnd b) {
  SpanStep(canvas, y, {a.x, a.z, _mm_setr_epi32(a.blue, a.green, a.red, 0)},
           {b.x, b.z, _mm_setr_epi32(b.blue, b.green, b.red, 0)});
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

  const EdgeSteps long_step = StepsOf(p0, l0, p2, l2);
  Edge a = StartAfter(p0, l0, long_step, top - p0.y);
  // Rows y .. end - 1 with side B on the edge from vertex p to vertex q.
  int y = top;
  auto half = [&](int end, PackedPoint p, const GouraudLanes& lp, PackedPoint q, const GouraudLanes& lq) {
    const EdgeSteps step = StepsOf(p, lp, q, lq);
    Edge b = StartAfter(p, lp, step, y - p.y);
    for (; y < end; ++y) {
      SpanStep(canvas, y, SpanEndOf(a), SpanEndOf(b));
      Step(a, long_step);
      Step(b, step);
    }
  };
  const int middle = std::min<int>(p1.y, bottom);
  if (y < middle) half(middle, p0, l0, p1, l1);
  if (y < bottom) half(bottom, p1, l1, p2, l2);
}

}  // namespace varnel::raster
