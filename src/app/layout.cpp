// The layout rule.

#include "app/layout.h"

namespace varnel::app {

// Derives all view sizes from the window size and layout.scale, which must be set beforehand. The
// subtractions are unsigned, so callers must pass at least the smallest layout size.
void ApplyLayoutRule(Layout& layout, std::uint32_t width, std::uint32_t height) {
  const auto w = static_cast<std::uint16_t>(width & 0xFFFCu);
  const auto h = static_cast<std::uint16_t>(height & 0xFFFCu);
  layout.window_width = w;
  layout.window_height = h;
  layout.view_width = static_cast<std::uint16_t>((w - 400u * layout.scale) & 0xFFFCu);
  // At scale 1, a height of 1080 leaves 1010, rounded down to 1008.
  layout.view_height = static_cast<std::uint16_t>((h - 30u - 40u * layout.scale) & 0xFFFCu);
  layout.view_centre_x = layout.view_width / 2;
  layout.view_centre_y = layout.view_height / 2;
  layout.drag_max_x = static_cast<std::int16_t>(layout.view_width - 6);
  layout.drag_max_y = static_cast<std::int16_t>(layout.view_height - 6);
}

}  // namespace varnel::app
