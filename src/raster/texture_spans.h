// The four texture spans of the textured drawing models (SpanFillerTable entries 0..3): plain
// texture, bump-mapped environment, bump and texture, double texture; and the row they draw.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "procedural/images.h"
#include "raster/raster_types.h"

namespace varnel::raster {

// The maps a textured face reads, each kTexels entries (512 x 512, row-major); a span reads only
// the maps it names and may leave the others null.
struct TextureMaps {
  const std::uint32_t* texture = nullptr;          // MainTexture, or the EnvironmentMap in mode 3
  const std::uint8_t* bump_map = nullptr;          // BumpMap: entries 1 and 2
  const std::uint32_t* environment_map = nullptr;  // EnvironmentMap: entries 1, 2 and 3
};

// One side of a texture span: texture coordinates t, environment coordinates e and integer depth,
// each value x 256 (8 fraction bits). Texture coordinates come from 16-bit texels, so every value
// and every difference of two values stays below 2^25 in magnitude.
struct TextureAttributes {
  std::int32_t tu = 0, tv = 0;
  std::int32_t eu = 0, ev = 0;
  std::int32_t z = 0;  // depth x 256, the unit of the DepthBuffer
};

// What every row of one face shares: the planes, the maps and the rows the worker may draw.
struct TextureTarget {
  IntCanvas canvas;
  TextureMaps maps;
  int y_min = 0, y_max = 0;  // rows y_min <= y < y_max (further limited to the canvas)
};

// A texture span operation (the SpanFillerTable's entries 0..3 follow this contract).
struct TextureSpanRow;
using TextureSpan = void (*)(const TextureSpanRow& row);

// One row of a texture span: sides A and B in either order, x as integers.
struct TextureSpanRow {
  int y = 0;
  int x_a = 0, x_b = 0;
  TextureAttributes a, b;
  const TextureTarget* target = nullptr;
};

// The span contract of entries 0..3. Nothing is drawn unless y_min <= y < y_max (and the row is
// on the canvas) and x_a != x_b; the sides are put in order; the span is clipped to columns
// 0 <= x < width, a clipped left end taking the attributes the unclipped span has there. Each
// pixel whose depth is strictly smaller than the stored one is written and its depth stored.
// Every texel index is taken modulo 262144, so a column past 511 runs into the next row and rows
// wrap. Safe to run on several threads that draw disjoint rows.

// Entry 0, modes 3 and 5: the texel (row t.v, column t.u) of maps.texture. Per-pixel steps by
// division truncating toward zero.
void PlainTextureSpan(const TextureSpanRow& row);
// Entry 1, mode 4: p = t.v x 512 + t.u; g_h = B(p - 1) - B(p + 1), g_v = B(p - 512) - B(p + 512);
// the EnvironmentMap texel at row e.u + g_v, column e.v + g_h. Texture steps rounded to nearest.
void BumpEnvironmentSpan(const TextureSpanRow& row);
// Entry 2, mode 8: p as entry 1; g_h = B(p + 1) - B(p - 1), g_v = B(p + 512) - B(p - 512);
// E = EnvironmentMap at row e.v + g_h, column e.u + g_v; T = MainTexture texel p; each byte
// (E_k T_k) / 256 rounded down. Texture and depth steps rounded to nearest.
void BumpTextureSpan(const TextureSpanRow& row);
// Entry 3, mode 7: T = MainTexture (row t.v, column t.u), E = EnvironmentMap (row e.v, column
// e.u); each byte (E_k T_k) / 256 rounded down. Texture steps rounded to nearest.
void DoubleTextureSpan(const TextureSpanRow& row);

// The texel index of (column u, row v), any integers, modulo 262144.
constexpr std::uint32_t TexelIndex(std::int32_t u, std::int32_t v) {
  return (static_cast<std::uint32_t>(v) * mesh::kTextureSize + static_cast<std::uint32_t>(u)) & (mesh::kTexels - 1);
}

// Each of the four bytes (a_k b_k) / 256 rounded down, in packed 16-bit lanes: 255 x 255 = 65025
// fits an unsigned lane, so the low half of each product is exact.
inline std::uint32_t ModulateTexels(std::uint32_t a, std::uint32_t b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wa = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), zero);
  const __m128i wb = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b)), zero);
  const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(wa, wb), 8);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(product, product)));
}

// a / d rounded to nearest, halves away from zero, for d >= 1 and |a| < 2^30: the exact form of
// the steps that may use an approximate reciprocal (one multiplication for the short spans and
// edges that make up almost every call).
inline std::int32_t DivRoundNearest(std::int32_t a, std::int32_t d) {
  const std::int32_t q = fixed::DivTruncFast((a < 0 ? -a : a) + d / 2, d);
  return a < 0 ? -q : q;
}

}  // namespace varnel::raster
