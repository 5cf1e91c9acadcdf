// The six pixel spans of the models lit per pixel (RenderModes 15..20) and the row they shade:
// Phong, bilinear texture with Phong, glass, textured glass, weighted transparency and depth
// peeling. Each shades one row of a triangle pixel by pixel from the interpolated normal, with
// the three lights of the PixelLightTable, and decides per pixel whether and how the result
// reaches the ColorBuffer.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "procedural/images.h"
#include "raster/raster_types.h"

namespace varnel::pixel {

// The colour PhongSpan multiplies every light by, lanes blue, green, red, fourth: reddish.
inline constexpr math::Vec4 kBaseColour{0x33, 0x33, 0xAA, 0};

// Weights of a surface by its position in the pixel's depth order (0 is the nearest); positions
// 6 and beyond take the last.
inline constexpr float kLayerWeights[7] = {0.85f, 0.5f, 0.35f, 0.30f, 0.23f, 0.20f, 0.10f};
// Depth peeling looks no further than this many slots of a pixel's fragment list.
inline constexpr int kPeelSearchSlots = 10;

// One end of a pixel-span row: the interpolated normal (not unit; fourth lane 0), the texture
// coordinates in texels and the float depth (smaller is nearer).
struct PixelEnd {
  math::Vec4 normal;
  float u = 0, v = 0, z = 0;
};
// A span end as the triangle walks give it: the column and the end there.
struct PixelSpanEnd {
  int x = 0;
  PixelEnd end;
};

// What every row of one worker shares: its region, the planes and what the spans read. The
// region lies inside the view of width x height pixels; pixel (x, y) of every plane is at
// y width + x. Only the fields a span names are read.
struct PixelTarget {
  raster::RasterRegion region;     // rows y_min <= y < y_max, columns x_min <= x < x_max
  int width = 0;                   // W, the row length of every plane
  std::uint32_t* color = nullptr;  // ColorBuffer

  const float* nearest_depth = nullptr;  // AuxBuffer: the pre-pass's nearest depth (15, 17, 18)
  float* own_depth = nullptr;            // DepthBuffer, one float per pixel, tested and written (16)
  const float* depth_layers = nullptr;   // DepthBuffer, four ascending floats per pixel at 4 p (19)
  // Depth peeling (20): a pixel's fragment count, its first slot's index + 1 (0 for none; the
  // AuxBuffer's words) and the slots, each list ascending.
  const std::uint8_t* layer_counts = nullptr;
  const std::uint32_t* fragment_first = nullptr;
  const float* fragment_slots = nullptr;

  const std::uint32_t* texture = nullptr;  // MainTexture, kTexels texels (16, 18, 19, 20)
  const procedural::PixelLight* lights = nullptr;      // the three PixelLightTable entries
  math::Vec4 base_colour = kBaseColour;          // BaseColour (15)
};

// One row of a pixel span: ends a and b in either order on row y, x as integers.
struct PixelSpanRow {
  int x_a = 0, x_b = 0;
  int y = 0;
  PixelEnd a, b;
  const PixelTarget* target = nullptr;
};

using PixelSpan = void (*)(const PixelSpanRow& row);

// The pixel-span contract. Nothing is drawn unless y_min <= y < y_max and x_a != x_b; the ends
// are put in order with their attributes; nothing if x_a >= x_max or x_b <= x_min. Per pixel the
// normal, u, v and z step by (b - a) / (x_b - x_a); a left end before x_min takes the attributes
// the unclipped span has there, the right end stops at x_max. Each pixel x_a <= x < x_b then gets
// the span's visibility test and shading (below), with n the normal scaled to unit length and
// d_i = L_i . n for light i; the lights' contributions c_i are merged by the lane-wise maximum,
// from 0; a light whose contribution is not a number adds nothing.
//
// Near test with tolerance t: a reference depth r lies at this surface when z - t < r <= z + t.
// Texture sample: u and v held to 0..510, the bilinear mix of the four texels around
// (trunc u, trunc v), per byte as floats. Additive spans add their bytes to the pixel's,
// saturating at 255. Powers of d by repeated squaring; d+ = max(d, 0). Rounding is to nearest.
// Each span writes only its row's pixels inside the region (and reads the reference data of
// those pixels), so four workers with disjoint regions may run at once.

// 15, PhongSpan: only where the nearest depth lies at this surface (t = 1.0);
// c_i = min(65535, (d D + A + d^8 S) x BaseColour), d not clamped; each byte round(acc) / 256
// rounded down; replaces the pixel.
void PhongSpan(const PixelSpanRow& row);
// 16, TexturedPhongSpan: only where z < own_depth[p], which then becomes z; c_i = d+ D + d+^16 S;
// acc held at 255; each byte round(acc x texel) / 256 rounded down; replaces the pixel.
void TexturedPhongSpan(const PixelSpanRow& row);
// 17, GlassSpan: every pixel; the nearest surface (t = 1.0) gets c_i = min(255, d^8 S), a hidden
// one min(255, d D + A); round(acc), added.
void GlassSpan(const PixelSpanRow& row);
// 18, TexturedGlassSpan: every pixel; nearest (t = 1.1) d^16 S + A, hidden d+ D + A; acc held at
// 255; round(acc x texel) / 256 rounded down, added.
void TexturedGlassSpan(const PixelSpanRow& row);
// 19, WeightedLayerSpan: every pixel; the position is the first of the pixel's four layers that
// lies at this surface (t = 1.1), or 4; position 0 gets d^8 S + A, the others d D + A; acc held
// at 255; round(min(65535, acc x texel x kLayerWeights[position])) / 256 rounded down, added.
void WeightedLayerSpan(const PixelSpanRow& row);
// 20, PeeledLayerSpan: a pixel without fragments is skipped; otherwise the position is the first
// slot k of its list that lies at this surface (t = 1.1), searching at most kPeelSearchSlots
// slots: no match among 10 skips the pixel, none among n < 10 gives n. Position 0 gets d^16 S,
// the others d+ D + A; output as 19 with kLayerWeights[min(position, 6)].
void PeeledLayerSpan(const PixelSpanRow& row);

// The same six spans in plain scalar arithmetic, step for step: the reference the SSE4.1 spans
// above are tested against byte for byte, and the spans of a processor without SSE4.1.
namespace scalar {
void PhongSpan(const PixelSpanRow& row);
void TexturedPhongSpan(const PixelSpanRow& row);
void GlassSpan(const PixelSpanRow& row);
void TexturedGlassSpan(const PixelSpanRow& row);
void WeightedLayerSpan(const PixelSpanRow& row);
void PeeledLayerSpan(const PixelSpanRow& row);
}  // namespace scalar

}  // namespace varnel::pixel
