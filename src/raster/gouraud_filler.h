// The Gouraud filler: blue, green, red and integer depth interpolated from the vertices, edges
// in 24.8 fixed point.
#pragma once

#include <cstdint>

#include "raster/raster_types.h"

namespace varnel::raster {

// The Gouraud attribute of a vertex: four signed 16-bit lanes. Colours are 0..255; depth is the
// integer depth (z rounded, saturated to 16 bits).
struct GouraudLanes {
  std::int16_t blue = 0, green = 0, red = 0, depth = 0;
};

// Draws the triangle into the rows y_min <= y < y_max (limited to the canvas) and the columns
// 0 <= x < width, interpolating the lanes; a pixel is written (blue, green, red clamped to
// 0..255, top byte 0) only where its depth x 256 is strictly smaller than the stored one.
// Safe to run on several threads with disjoint rows.
void GouraudFiller(const PackedPoint (&points)[3], const GouraudLanes (&lanes)[3], int y_min, int y_max,
                   const IntCanvas& canvas);

// One side of a Gouraud span: x, depth x 256 and the three colour lanes as integers.
struct GouraudSpanEnd {
  int x = 0;
  std::int32_t z = 0;
  std::int32_t blue = 0, green = 0, red = 0;
};

// The span step on row y (0 <= y < height), ends in either order: r = trunc(32768 / length),
// depth step (dz r) >> 15, colour steps (dc r) >> 7 with 8 fraction bits; clipped to 0..width.
void GouraudSpan(const IntCanvas& canvas, int y, GouraudSpanEnd a, GouraudSpanEnd b);

}  // namespace varnel::raster
