// Text and outlines drawn by the system itself into 32-bit bitmaps.
#pragma once

#include <cstdint>
#include <string_view>

#include "raster/outline.h"

namespace varnel::app {

// Draws the text with its top-left corner at (x, y) of a bitmap with rows row_length pixels
// long: every inked glyph pixel becomes white (0x00FFFFFF), others stay (the text is
// transparent); 8 pixels per character, no wrapping and no clipping (callers keep the text
// inside the bitmap).
void DrawPanelText(std::string_view text, int x, int y, std::uint32_t* bitmap, int row_length);

// The outline of the buttons (and of the view's texture area), drawn by the rasteriser's DrawFrame.
using raster::DrawFrame;

}  // namespace varnel::app
