// DrawFrame: a one-pixel rectangle outline, for the panel's buttons and the view's texture area.
#pragma once

#include <cstdint>

namespace varnel::raster {

// A one-pixel outline spanning (min x, min y) to (max x, max y) inclusive, drawn only when the
// first corner lies inside the clip range (0 < x1 <= clip_width, 0 < y1 <= clip_height) and the
// rectangle has width and height. The second corner is not tested: callers keep it inside the
// bitmap, whose rows are row_length pixels long.
void DrawFrame(int x1, int y1, int x2, int y2, std::uint32_t colour, std::uint32_t* bitmap, int row_length,
               int clip_width, int clip_height);

}  // namespace varnel::raster
