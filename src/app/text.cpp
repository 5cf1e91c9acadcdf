// Panel text.

#include "app/text.h"

#include "app/panel_font.h"

namespace varnel::app {

// Looks up a glyph per byte and tests its 16 rows from the top bit, the leftmost pixel.
void DrawPanelText(std::string_view text, int x, int y, std::uint32_t* bitmap, int row_length) {
  // Unsigned, so bytes above 127 cannot become negative indices.
  for (unsigned char c : text) {
    const auto& glyph = kPanelFont[c];
    for (int r = 0; r < 16; ++r) {
      std::uint32_t* row = bitmap + static_cast<std::ptrdiff_t>(y + r) * row_length + x;
      for (int k = 0; k < 8; ++k)
        if (glyph[r] & (0x80u >> k)) row[k] = 0x00FFFFFFu;
    }
    x += 8;
  }
}

}  // namespace varnel::app
