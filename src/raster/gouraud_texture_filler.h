// The Gouraud texture filler of mode 6: the Gouraud light-map colour multiplied by the
// MainTexture, edges in 24.8 fixed point as the Gouraud filler's.
#pragma once

#include <cstdint>

#include "raster/raster_types.h"

namespace varnel::raster {

// One vertex: the light-map colour (blue, green, red, 0..255), the integer depth (z rounded,
// saturated to 16 bits) and the texture coordinates in texels.
struct GouraudTextureVertex {
  std::int16_t blue = 0, green = 0, red = 0, depth = 0;
  std::int16_t tu = 0, tv = 0;
};

// Draws the triangle into the rows y_min <= y < y_max (limited to the canvas) and the columns
// 0 <= x < width. The walk is the Gouraud filler's: x in 24.8 stepped per row by
// trunc(32768 / dy) x dx >> 7, side A on the long edge; six lanes (blue, green, red, depth, t.u,
// t.v), each x 256, step by round(difference x 256 / dy). A pixel whose depth is strictly smaller than
// the stored one takes depth and, byte k of blue, green, red, (T_k c_k) / 256 rounded down, with T
// the texel (row t.v, column t.u, index modulo 262144) and c_k the lane's integer part clamped to
// 0..255; the top byte is 0. texture holds kTexels texels. Safe to run on several threads with
// disjoint rows.
void GouraudTextureFiller(const PackedPoint (&points)[3], const GouraudTextureVertex (&vertices)[3], int y_min,
                          int y_max, const std::uint32_t* texture, const IntCanvas& canvas);

// One side of a Gouraud texture span: x as an integer, every lane x 256.
struct GouraudTextureSpanEnd {
  int x = 0;
  std::int32_t blue = 0, green = 0, red = 0, z = 0, tu = 0, tv = 0;
};

// The span on row y (0 <= y < height), ends in either order: per-pixel steps of all six lanes
// round((b - a) / length); a left end before column 0 advances every lane by the
// clipped steps; clipped at width.
void GouraudTextureSpan(const IntCanvas& canvas, int y, const std::uint32_t* texture, GouraudTextureSpanEnd a,
                        GouraudTextureSpanEnd b);

}  // namespace varnel::raster
