// The float-depth triangle walker: edges in 22.10 fixed point, depths interpolated as floats.
// Two users: the float-depth flat filler (mode 10) with its own span, and the PrepassWalker,
// the same walk calling a span operation of the SpanFillerTable per row.
#pragma once

#include <cstdint>

#include "raster/raster_types.h"

namespace varnel::raster {

// The extent handed unchanged to a pre-pass span: the view height in the low 16 bits and the
// width in the high 16 bits.
struct PrepassExtent {
  std::uint16_t height = 0;
  std::uint16_t width = 0;
};
static_assert(sizeof(PrepassExtent) == 4);

// One row for a pre-pass span operation: the two ends in either order with their depths. The
// span orders and clips for itself.
struct PrepassRow {
  int x_a = 0, x_b = 0;
  int y = 0;
  PrepassExtent extent;
  void* target = nullptr;  // the span's buffer (depths, counts or the shadow mask)
  float z_a = 0, z_b = 0;
  std::uint32_t* image = nullptr;  // the caller's colour image (the shadow span darkens it)
};
using PrepassSpan = void (*)(const PrepassRow& row);

// Draws the triangle in one colour into the rows y_min <= y < y_max (limited to the canvas),
// columns 0..width, writing colour and depth where the interpolated depth is strictly smaller
// (an ordered comparison, so a NaN depth never passes). Safe on several threads with disjoint
// rows.
void FloatFlatFiller(const PackedPoint (&points)[3], const float (&z)[3], std::uint32_t colour, int y_min, int y_max,
                     const FloatCanvas& canvas);

// The built-in span of the flat filler on row y (0 <= y < height), ends in either order: the
// depth starts at z_a (advanced to column 0 when the span starts left of it) and grows by
// dz = (z_b - z_a) / (x_b - x_a) per pixel.
void FloatFlatSpan(const FloatCanvas& canvas, int y, int x_a, float z_a, int x_b, float z_b, std::uint32_t colour);

// The walk itself, for walkers with a span of their own: calls row(y, x_a, z_a, x_b, z_b) for
// the rows of the triangle in [row_begin, row_end), sides A and B as the PrepassWalker hands them
// to its span.
template <class RowFn>
void WalkRows(const PackedPoint (&points)[3], const float (&z)[3], int row_begin, int row_end, RowFn&& row);

// PrepassWalker: walks the triangle and calls span (not null) once per row with (target, extent, image)
// passed through. Rows outside 0 <= y < extent.height are not handed to the span (every span
// would reject them). Runs on the calling thread.
void PrepassWalker(const PackedPoint (&points)[3], const float (&z)[3], PrepassSpan span, void* target,
                   PrepassExtent extent, std::uint32_t* image);
// The PrepassWalker for the rows row_begin <= y < row_end of the extent only: those rows get
// exactly the calls the whole walk gives them, so threads that each take their own rows of one
// target together make what one whole walk makes (for spans that write only their own row).
void PrepassWalkerRows(const PackedPoint (&points)[3], const float (&z)[3], PrepassSpan span, void* target,
                       PrepassExtent extent, std::uint32_t* image, int row_begin, int row_end);

}  // namespace varnel::raster

#include "raster/float_depth_walk.h"
