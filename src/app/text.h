// Text and outlines drawn by the system itself into 32-bit bitmaps.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnel::app {

// Draws the text with its top-left corner at (x, y) of a bitmap with rows row_length pixels
// long: every inked glyph pixel becomes white (0x00FFFFFF), others stay (the text is
// transparent); 8 pixels per character, no wrapping and no clipping (callers keep the text
// inside the bitmap).
void DrawPanelText(std::string_view text, int x, int y, std::uint32_t* bitmap, int row_length);

// A one-pixel outline spanning (min x, min y) to (max x, max y) inclusive, drawn only when the
// first corner lies inside the clip range (0 < x1 <= clip_width, 0 < y1 <= clip_height) and the
// rectangle has width and height. The second corner is not tested.
void DrawFrame(int x1, int y1, int x2, int y2, std::uint32_t colour, std::uint32_t* bitmap, int row_length,
               int clip_width, int clip_height);

}  // namespace varnel::app
