// The flat filler: one colour per face, integer depth (z x 256), edges in 22.10 fixed point.
#pragma once

#include <cstdint>

#include "raster/raster_types.h"

namespace varnel::raster {

// Draws the triangle in one colour into the rows y_min <= y < y_max (limited to the canvas) and
// the columns 0 <= x < width, writing a pixel only where its depth is strictly smaller than the
// stored one. z holds the vertices' integer depths. Rows are top-inclusive, bottom-exclusive;
// spans left-inclusive, right-exclusive. Safe to run on several threads with disjoint rows.
void FlatFiller(const PackedPoint (&points)[3], std::uint32_t colour, const std::int16_t (&z)[3], int y_min, int y_max,
                const IntCanvas& canvas);

// The span step on row y (0 <= y < height): x_a, x_b in either order with their depths (x 256);
// clipped to 0..width, depth dz = (z_b - z_a) / (x_b - x_a) truncated, pixel x at
// z_a + (x - x_a) dz even when the span starts left of the canvas.
void FlatSpan(const IntCanvas& canvas, int y, int x_a, std::int32_t z_a, int x_b, std::int32_t z_b,
              std::uint32_t colour);

}  // namespace varnel::raster
