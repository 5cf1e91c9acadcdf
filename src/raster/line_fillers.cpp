// The line drawers. LineRun steps x in 16.16 fixed point, one run of columns per row; the
// shaded and textured lines are not built yet and draw nothing.

#include "raster/line_fillers.h"

#include <algorithm>
#include <cstddef>

namespace varnel::raster {

namespace {

// Columns from a to b (either order), the larger excluded; one pixel when they are equal.
inline void Run(std::uint32_t* row, int a, int b, std::uint32_t colour) {
  if (a > b) std::swap(a, b);
  if (a == b) {
    row[a] = colour;
    return;
  }
  std::fill(row + a, row + b, colour);
}

inline std::uint32_t* Row(std::uint32_t* image, int width, int y) {
  return image + static_cast<std::ptrdiff_t>(y) * width;
}

}  // namespace

void LineRun(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width) {
  if (y0 == y1) {
    Run(Row(image, width, y0), std::min(x0, x1), std::max(x0, x1), colour);
    return;
  }
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  // Each row takes 1 / (rows + 1) of the run, so the last row ends just short of x1: 16.16 with
  // the half-pixel bias, products in 64 bits (coordinates are 16-bit, the step below 2^32).
  const std::int64_t step = (static_cast<std::int64_t>(x1 - x0) * 65536) / (y1 - y0 + 1);
  std::int64_t p = static_cast<std::int64_t>(x0) * 65536 + 32767;
  for (int y = y0; y <= y1; ++y) {
    const std::int64_t q = p + step;
    Run(Row(image, width, y), static_cast<int>(p >> 16), static_cast<int>(q >> 16), colour);
    p = q;
  }
}

void LineRunBounded(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width,
                    int height) {
  auto inside = [](int c, int upper) { return c >= 2 && c <= upper - 1; };
  if (!inside(x0, width) || !inside(x1, width) || !inside(y0, height) || !inside(y1, height)) return;
  LineRun(x0, y0, x1, y1, colour, image, width);
}

void ShadedLine(int, int, const Vec4&, int, int, const Vec4&, std::uint32_t*, int) {}
void TexturedLine(const TexturedLineEnd&, const TexturedLineEnd&, std::uint32_t*, std::int32_t*, int, int,
                  const std::uint32_t*) {}

}  // namespace varnel::raster
