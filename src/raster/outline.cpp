// DrawFrame: four one-pixel sides, each corner covered once.

#include "raster/outline.h"

#include <algorithm>
#include <cstddef>

namespace varnel::raster {

void DrawFrame(int x1, int y1, int x2, int y2, std::uint32_t colour, std::uint32_t* bitmap, int row_length,
               int clip_width, int clip_height) {
  if (!(0 < x1 && x1 <= clip_width && 0 < y1 && y1 <= clip_height)) return;
  const int x0 = std::min(x1, x2), xm = std::max(x1, x2);
  const int y0 = std::min(y1, y2), ym = std::max(y1, y2);
  if (xm == x0 || ym == y0) return;
  auto at = [&](int x, int y) -> std::uint32_t& { return bitmap[static_cast<std::ptrdiff_t>(y) * row_length + x]; };
  for (int x = x0; x < xm; ++x) at(x, y0) = colour;       // top, left to right
  for (int y = y0; y < ym; ++y) at(xm, y) = colour;       // right, downwards
  for (int x = xm; x > x0; --x) at(x, ym) = colour;       // bottom, right to left
  for (int y = ym; y > y0; --y) at(x0, y) = colour;       // left, upwards
}

}  // namespace varnel::raster
