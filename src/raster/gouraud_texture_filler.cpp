// The Gouraud texture filler.
//
// Edge x is 24.8 (x x 256) and steps as the Gouraud filler's edges do, so that a face covers the
// same pixels in modes 2 and 6. The six lanes start at value x 256 and keep their 8 fraction
// bits down to the pixel, where the colour lanes and the texture coordinates drop them (>> 8) and
// the depth keeps them, the unit of the DepthBuffer. Lane steps are the exact quotients rounded
// to nearest, per row (difference x 256 / dy) and per pixel (difference / length): the 15-bit
// reciprocal trunc(32768 / n) loses up to 2% on long spans and edges, which moves texels by up to
// seven on a face filling the view, where the texture must stay within one texel.

#include "raster/gouraud_texture_filler.h"

#include <emmintrin.h>

#include "raster/span_clip.h"
#include "raster/texture_spans.h"
#include "raster/triangle_walk.h"

namespace varnel::raster {

namespace {

// One side of the walk, or the per-row steps of one edge.
struct Lanes {
  std::int32_t x = 0;
  std::int32_t blue = 0, green = 0, red = 0, z = 0, tu = 0, tv = 0;
};

struct GouraudTexturePolicy {
  using Vertex = GouraudTextureVertex;
  using Edge = Lanes;
  using Side = Lanes;
  using End = GouraudTextureSpanEnd;

  // Edge x steps as the Gouraud filler's, trunc(32768 / dy) x dx >> 7; the six lanes by
  // difference x 256 / dy rounded to nearest. dy = 0 gives zero steps, never used. Differences
  // of 16-bit values times 256 stay below 2^25.
  static Edge EdgeOf(PackedPoint pa, const Vertex& a, PackedPoint pb, const Vertex& b) {
    const std::int32_t dy = pb.y - pa.y;
    if (dy == 0) return {};
    auto step = [dy](std::int32_t d) { return DivRoundNearest(d * (1 << fixed::kFraction8), dy); };
    return {edge::Step15(edge::Reciprocal15(dy), pb.x - pa.x),
            step(b.blue - a.blue),
            step(b.green - a.green),
            step(b.red - a.red),
            step(b.depth - a.depth),
            step(b.tu - a.tu),
            step(b.tv - a.tv)};
  }
  // The side k rows below vertex p; k is below the edge's dy, so each value stays within the
  // edge's own range.
  static Side Start(const Edge& d, PackedPoint p, const Vertex& v, std::int64_t k) {
    constexpr std::int32_t one = 1 << fixed::kFraction8;
    auto at = [k](std::int32_t value, std::int32_t step) {
      return static_cast<std::int32_t>(value * one + k * step);
    };
    return {at(p.x, d.x),     at(v.blue, d.blue), at(v.green, d.green), at(v.red, d.red),
            at(v.depth, d.z), at(v.tu, d.tu),     at(v.tv, d.tv)};
  }
  static void Step(Side& e, const Edge& d) {
    e.x += d.x;
    e.blue += d.blue;
    e.green += d.green;
    e.red += d.red;
    e.z += d.z;
    e.tu += d.tu;
    e.tv += d.tv;
  }
  static End EndOf(const Side& e) { return {e.x >> fixed::kEdge24_8, e.blue, e.green, e.red, e.z, e.tu, e.tv}; }
};

// The per-pixel step of a lane: (b - a) / length rounded to nearest.
inline std::int32_t PixelStep(std::int32_t a, std::int32_t b, std::int32_t length) {
  return DivRoundNearest(b - a, length);
}

inline void SpanStep(const IntCanvas& canvas, int y, const std::uint32_t* texture, GouraudTextureSpanEnd a,
                     GouraudTextureSpanEnd b) {
  SpanColumns columns;
  if (!OrderAndClip(a.x, a, b.x, b, canvas.width, columns)) return;
  const std::int32_t length = columns.Length();
  const std::int32_t d_blue = PixelStep(a.blue, b.blue, length), d_green = PixelStep(a.green, b.green, length),
                     d_red = PixelStep(a.red, b.red, length), dz = PixelStep(a.z, b.z, length),
                     d_tu = PixelStep(a.tu, b.tu, length), d_tv = PixelStep(a.tv, b.tv, length);
  if (columns.Skip() != 0) {
    // k steps stay within the lane's difference, as k is below the span's length.
    const std::int64_t k = columns.Skip();
    a.blue = static_cast<std::int32_t>(a.blue + k * d_blue);
    a.green = static_cast<std::int32_t>(a.green + k * d_green);
    a.red = static_cast<std::int32_t>(a.red + k * d_red);
    a.z = static_cast<std::int32_t>(a.z + k * dz);
    a.tu = static_cast<std::int32_t>(a.tu + k * d_tu);
    a.tv = static_cast<std::int32_t>(a.tv + k * d_tv);
  }
  const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width);
  std::uint32_t* color_row = canvas.color + offset;
  std::int32_t* depth_row = canvas.depth + offset;
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour_step = _mm_setr_epi32(d_blue, d_green, d_red, 0);
  __m128i colour = _mm_setr_epi32(a.blue, a.green, a.red, 0);
  std::int32_t z = a.z, tu = a.tu, tv = a.tv;
  const int x_end = columns.End();
  for (int x = columns.Begin(); x < x_end; ++x) {
    if (z < depth_row[x]) {
      depth_row[x] = z;
      // >> 8, then the two saturating packs clamp each lane to 0..255 (the 16-bit pack cannot
      // bind for light-map lanes); the fourth lane is 0, the top byte.
      const __m128i channels = _mm_srai_epi32(colour, fixed::kFraction8);
      const __m128i words = _mm_packs_epi32(channels, channels);
      const __m128i c = _mm_unpacklo_epi8(_mm_packus_epi16(words, words), zero);
      const std::uint32_t texel = texture[TexelIndex(tu >> fixed::kFraction8, tv >> fixed::kFraction8)];
      const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), zero);
      // At most 255 x 255 per lane: the low 16 bits of the product are exact.
      const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(c, t), 8);
      color_row[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(product, product)));
    }
    z += dz;
    tu += d_tu;
    tv += d_tv;
    colour = _mm_add_epi32(colour, colour_step);
  }
}

}  // namespace

void GouraudTextureSpan(const IntCanvas& canvas, int y, const std::uint32_t* texture, GouraudTextureSpanEnd a,
                        GouraudTextureSpanEnd b) {
  if (y < 0 || y >= canvas.height) return;
  SpanStep(canvas, y, texture, a, b);
}

void GouraudTextureFiller(const PackedPoint (&points)[3], const GouraudTextureVertex (&vertices)[3], int y_min,
                          int y_max, const std::uint32_t* texture, const IntCanvas& canvas) {
  WalkTriangle<GouraudTexturePolicy>(points, vertices, ClipRows(y_min, y_max, canvas.height),
                                     [&](int y, const GouraudTextureSpanEnd& a, const GouraudTextureSpanEnd& b) {
                                       SpanStep(canvas, y, texture, a, b);
                                     });
}

}  // namespace varnel::raster
