// The line drawers of the wire-frame models and the overlays: LineRun (one colour, no depth;
// unbounded, or only when the line lies inside a box), the shaded line (colour interpolated
// between the ends) and the textured line (texture coordinates and integer depth interpolated,
// depth-tested). Image rows are `width` pixels long, pixel (x, y) at y width + x. Each drawer has
// a form that writes only the rows row_begin .. row_end - 1 and draws there what the whole line
// has there, so that workers drawing one band of rows each draw every line whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "math/vec.h"

namespace varnel::raster {

// One end of a textured line: rounded position, integer depth, texture column and row.
struct TexturedLineEnd {
  std::int16_t x = 0, y = 0, z = 0, u = 0, v = 0;
};

// LineRun from (x0, y0) to (x1, y1) in one colour, written into every covered pixel; the caller
// keeps the line inside the image.
void LineRun(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width);
// LineRun with only its rows row_begin .. row_end - 1 written: on those rows the same pixels as
// LineRun, so that workers each drawing their own rows of a line draw it whole.
void LineRunRows(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width, int row_begin,
                 int row_end);
// LineRun's pixels marked in a byte mask of the image (1 at each; `width` bytes a row), each byte
// by a relaxed atomic store, so that other threads may mark lines into the same mask at once.
void LineRunMask(int x0, int y0, int x1, int y1, std::uint8_t* mask, int width);
// Every pixel i < count whose mask byte is not 0 takes the colour.
void FillMarked(const std::uint8_t* mask, std::uint32_t* image, std::size_t count, std::uint32_t colour);
// The box of the bounded LineRun: every coordinate c in 2 <= c <= width - 1 (x) or height - 1 (y).
inline bool InsideLineBox(int x0, int y0, int x1, int y1, int width, int height) {
  auto inside = [](int c, int upper) { return c >= 2 && c <= upper - 1; };
  return inside(x0, width) && inside(x1, width) && inside(y0, height) && inside(y1, height);
}
// LineRun drawn only when the line lies in that box.
void LineRunBounded(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width,
                    int height);
// The shaded line: the rows of LineRun, with the colour of the upper end (on one row, the first
// end) stepped by (lower - upper) / max(|x1 - x0|, |y1 - y0|) once per drawn pixel, rows top to
// bottom and each run left to right. Colours are (blue, green, red, top byte) lanes, each written
// rounded to nearest and saturated to 0..255. No depth. The caller keeps the line in the image.
// The colour of the k-th pixel is upper + k x step, so a band starts with the colour the whole
// line has there.
void ShadedLine(int x0, int y0, const math::Vec4& colour0, int x1, int y1, const math::Vec4& colour1, std::uint32_t* image,
                int width);
void ShadedLineRows(int x0, int y0, const math::Vec4& colour0, int x1, int y1, const math::Vec4& colour1, std::uint32_t* image,
                    int width, int row_begin, int row_end);
// The textured line, drawn only when both ends lie in the width x height view: n pixels along the
// longer axis (x on a diagonal) from the end with the smaller coordinate on it, the far end not
// drawn, so a line of length 0 draws nothing. Depth, u and v advance in 24.8 by
// (end - start) x 256 / n per pixel; a pixel whose depth is below the DepthBuffer's (z x 256)
// takes that depth and the texel (v >> 8) x 512 + (u >> 8) of the 512 x 512 texture, the index
// wrapped modulo 512 x 512.
void TexturedLine(const TexturedLineEnd& a, const TexturedLineEnd& b, std::uint32_t* image, std::int32_t* depth,
                  int width, int height, const std::uint32_t* texture);
void TexturedLineRows(const TexturedLineEnd& a, const TexturedLineEnd& b, std::uint32_t* image, std::int32_t* depth,
                      int width, int height, const std::uint32_t* texture, int row_begin, int row_end);

}  // namespace varnel::raster
