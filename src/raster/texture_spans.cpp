// The texture spans of entries 0..3 of the SpanFillerTable.
//
// Every attribute keeps 8 fraction bits; a texel coordinate is the attribute shifted right 8
// (arithmetic, so negative coordinates floor and then wrap with the index). One depth read per
// pixel; the texels and heights are read only for pixels that pass the depth test.

#include "raster/texture_spans.h"

#include <emmintrin.h>

#include <utility>

namespace varnel::raster {

namespace {

constexpr std::uint32_t kIndexMask = kTexels - 1;

struct SpanSteps {
  std::int32_t tu = 0, tv = 0, eu = 0, ev = 0, z = 0;
};

// The per-pixel steps over length pixels: truncating divisions, or rounded ones where the span
// may use an approximate reciprocal.
template <bool kRoundTexture, bool kRoundDepth>
SpanSteps StepsOver(const TextureAttributes& a, const TextureAttributes& b, std::int32_t length) {
  auto texture = [length](std::int32_t d) {
    return kRoundTexture ? DivRoundNearest(d, length) : fixed::DivTruncFast(d, length);
  };
  SpanSteps s;
  s.tu = texture(b.tu - a.tu);
  s.tv = texture(b.tv - a.tv);
  s.eu = texture(b.eu - a.eu);
  s.ev = texture(b.ev - a.ev);
  s.z = kRoundDepth ? DivRoundNearest(b.z - a.z, length) : fixed::DivTruncFast(b.z - a.z, length);
  return s;
}

// k steps of s added to a; k is below the span's length, so each product stays within the
// difference it was divided from plus k/2, far inside 32 bits; formed in 64 bits all the same.
inline std::int32_t Advance(std::int32_t value, std::int64_t k, std::int32_t step) {
  return static_cast<std::int32_t>(value + k * step);
}

// The common span rules; pixel(tu, tv, eu, ev) gives the colour of a pixel that passes.
template <bool kRoundTexture, bool kRoundDepth, class Pixel>
inline void DrawSpan(const TextureSpanRow& row, Pixel&& pixel) {
  const TextureTarget& target = *row.target;
  const RowRange rows = ClipRows(target.y_min, target.y_max, target.canvas.height);
  if (row.y < rows.begin || row.y >= rows.end) return;
  int x_a = row.x_a, x_b = row.x_b;
  if (x_a == x_b) return;
  TextureAttributes a = row.a, b = row.b;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(a, b);
  }
  const int width = target.canvas.width;
  if (x_a >= width || x_b <= 0) return;
  const SpanSteps s = StepsOver<kRoundTexture, kRoundDepth>(a, b, x_b - x_a);
  if (x_a <= 0) {
    const std::int64_t k = -x_a;
    a.tu = Advance(a.tu, k, s.tu);
    a.tv = Advance(a.tv, k, s.tv);
    a.eu = Advance(a.eu, k, s.eu);
    a.ev = Advance(a.ev, k, s.ev);
    a.z = Advance(a.z, k, s.z);
    x_a = 0;
  }
  if (x_b > width) x_b = width;
  const std::size_t offset = static_cast<std::size_t>(row.y) * static_cast<std::size_t>(width);
  std::uint32_t* color_row = target.canvas.color + offset;
  std::int32_t* depth_row = target.canvas.depth + offset;
  std::int32_t tu = a.tu, tv = a.tv, eu = a.eu, ev = a.ev, z = a.z;
  for (int x = x_a; x < x_b; ++x) {
    if (z < depth_row[x]) {
      depth_row[x] = z;
      color_row[x] = pixel(tu, tv, eu, ev);
    }
    tu += s.tu;
    tv += s.tv;
    eu += s.eu;
    ev += s.ev;
    z += s.z;
  }
}

inline std::int32_t Texel(std::int32_t value) { return value >> fixed::kFraction8; }

}  // namespace

std::uint32_t ModulateTexels(std::uint32_t a, std::uint32_t b) {
  // 255 x 255 = 65025 fits an unsigned 16-bit lane, so the low half of each product is exact.
  const __m128i zero = _mm_setzero_si128();
  const __m128i wa = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), zero);
  const __m128i wb = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b)), zero);
  const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(wa, wb), 8);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(product, product)));
}

void PlainTextureSpan(const TextureSpanRow& row) {
  const std::uint32_t* texture = row.target->maps.texture;
  DrawSpan<false, false>(row, [texture](std::int32_t tu, std::int32_t tv, std::int32_t, std::int32_t) {
    return texture[TexelIndex(Texel(tu), Texel(tv))];
  });
}

void BumpEnvironmentSpan(const TextureSpanRow& row) {
  const std::uint8_t* bumps = row.target->maps.bump_map;
  const std::uint32_t* environment = row.target->maps.environment_map;
  DrawSpan<true, false>(row, [=](std::int32_t tu, std::int32_t tv, std::int32_t eu, std::int32_t ev) {
    const std::uint32_t p = TexelIndex(Texel(tu), Texel(tv));
    const int g_h = bumps[(p - 1) & kIndexMask] - bumps[(p + 1) & kIndexMask];
    const int g_v = bumps[(p - kTextureSize) & kIndexMask] - bumps[(p + kTextureSize) & kIndexMask];
    // Row e.u + g_v, column e.v + g_h: the roles of e.u and e.v exchanged against mode 3.
    return environment[TexelIndex(Texel(ev) + g_h, Texel(eu) + g_v)];
  });
}

void BumpTextureSpan(const TextureSpanRow& row) {
  const std::uint8_t* bumps = row.target->maps.bump_map;
  const std::uint32_t* environment = row.target->maps.environment_map;
  const std::uint32_t* texture = row.target->maps.texture;
  DrawSpan<true, true>(row, [=](std::int32_t tu, std::int32_t tv, std::int32_t eu, std::int32_t ev) {
    const std::uint32_t p = TexelIndex(Texel(tu), Texel(tv));
    // The gradient signs opposite to mode 4's.
    const int g_h = bumps[(p + 1) & kIndexMask] - bumps[(p - 1) & kIndexMask];
    const int g_v = bumps[(p + kTextureSize) & kIndexMask] - bumps[(p - kTextureSize) & kIndexMask];
    // Row e.v + g_h, column e.u + g_v.
    const std::uint32_t e = environment[TexelIndex(Texel(eu) + g_v, Texel(ev) + g_h)];
    return ModulateTexels(e, texture[p]);
  });
}

void DoubleTextureSpan(const TextureSpanRow& row) {
  const std::uint32_t* environment = row.target->maps.environment_map;
  const std::uint32_t* texture = row.target->maps.texture;
  DrawSpan<true, false>(row, [=](std::int32_t tu, std::int32_t tv, std::int32_t eu, std::int32_t ev) {
    return ModulateTexels(environment[TexelIndex(Texel(eu), Texel(ev))], texture[TexelIndex(Texel(tu), Texel(tv))]);
  });
}

}  // namespace varnel::raster
