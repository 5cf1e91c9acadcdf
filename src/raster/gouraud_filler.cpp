// The Gouraud filler.
//
// Edge x is 24.8 (x x 256); every lane starts at its value x 256. Per-row steps are
// trunc(32768 / dy) x difference >> 7, so one row moves an edge by difference / dy with 8
// fraction bits. At the span, x and the colour lanes drop their fractions (>> 8); depth keeps
// its 8 fraction bits, the unit of the DepthBuffer.

#include "raster/gouraud_filler.h"

#include <emmintrin.h>

#include "raster/span_clip.h"
#include "raster/triangle_walk.h"

namespace varnel::raster {

namespace {

// One side of the walk: x in 24.8, depth x 256, and the colour lanes (blue, green, red, 0) x 256
// in one vector, so that a row's step of all three is one addition.
struct EdgeSide {
  std::int32_t x = 0;
  std::int32_t z = 0;
  __m128i colour = _mm_setzero_si128();
};

// Per-row steps of one edge, with the colour steps also kept as scalars for Start.
struct EdgeSteps {
  std::int32_t x = 0, z = 0;
  std::int32_t colour[3] = {0, 0, 0};
  __m128i colour_vector = _mm_setzero_si128();
};

// A span end inside the walk: x and the colour lanes without their fractions, depth with.
struct SpanEnd {
  int x;
  std::int32_t z;
  __m128i colour;  // blue, green, red, 0 as integers
};

struct GouraudPolicy {
  using Vertex = GouraudLanes;
  using Edge = EdgeSteps;
  using Side = EdgeSide;
  using End = SpanEnd;

  static Edge EdgeOf(PackedPoint a, const GouraudLanes& la, PackedPoint b, const GouraudLanes& lb) {
    EdgeSteps e;
    const std::int32_t dy = b.y - a.y;
    if (dy == 0) return e;
    const std::int32_t r = edge::Reciprocal15(dy);
    e.x = edge::Step15(r, b.x - a.x);
    e.z = edge::Step15(r, lb.depth - la.depth);
    e.colour[0] = edge::Step15(r, lb.blue - la.blue);
    e.colour[1] = edge::Step15(r, lb.green - la.green);
    e.colour[2] = edge::Step15(r, lb.red - la.red);
    e.colour_vector = _mm_setr_epi32(e.colour[0], e.colour[1], e.colour[2], 0);
    return e;
  }
  // k is below the edge's dy, so every product stays within the edge's own span.
  static Side Start(const Edge& step, PackedPoint p, const GouraudLanes& l, std::int32_t k) {
    return {p.x * 256 + k * step.x, l.depth * 256 + k * step.z,
            _mm_setr_epi32(l.blue * 256 + k * step.colour[0], l.green * 256 + k * step.colour[1],
                           l.red * 256 + k * step.colour[2], 0)};
  }
  static void Step(Side& e, const Edge& step) {
    e.x += step.x;
    e.z += step.z;
    e.colour = _mm_add_epi32(e.colour, step.colour_vector);
  }
  static End EndOf(const Side& e) { return {e.x >> 8, e.z, _mm_srai_epi32(e.colour, 8)}; }
};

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
  SpanColumns columns;
  if (!OrderAndClip(a.x, a, b.x, b, canvas.width, columns)) return;
  const std::int32_t r = fixed::DivTruncFast(32768, columns.Length());
  // Depth differences reach 2^24, so (dz r) needs more than 32 bits.
  const std::int32_t dz = static_cast<std::int32_t>((static_cast<std::int64_t>(b.z - a.z) * r) >> 15);
  const __m128i dc = ColourSteps(_mm_sub_epi32(b.colour, a.colour), r);
  if (columns.Skip() != 0) {
    // k dc may pass 2^31: the left clip takes its products in 64 bits, lane by lane.
    const std::int64_t k = columns.Skip();
    alignas(16) std::int32_t lane[4], step[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lane), a.colour);
    _mm_store_si128(reinterpret_cast<__m128i*>(step), dc);
    for (int i = 0; i < 3; ++i) lane[i] += static_cast<std::int32_t>((k * step[i]) >> 8);
    a.colour = _mm_load_si128(reinterpret_cast<const __m128i*>(lane));
    a.z += static_cast<std::int32_t>(k * dz);
  }
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width);
  std::uint32_t* color_row = canvas.color + row;
  std::int32_t* depth_row = canvas.depth + row;
  std::int32_t z = a.z;
  __m128i accumulator = _mm_slli_epi32(a.colour, 8);
  const int x_end = columns.End();
  for (int x = columns.Begin(); x < x_end; ++x) {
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
  WalkTriangle<GouraudPolicy>(points, lanes, ClipRows(y_min, y_max, canvas.height),
                              [&](int y, const SpanEnd& a, const SpanEnd& b) { SpanStep(canvas, y, a, b); });
}

}  // namespace varnel::raster
