// The control panel's drawing and its mouse and key handling.

#include "app/panel_view.h"

#include <algorithm>

#include "app/system.h"
#include "app/text.h"

namespace varnel::app {

namespace {

// Draws the buttons into the panel bitmap, copies it to the window, and turns clicks and keys into
// state changes. The bitmap keeps its content between calls, so ShowPanel can put it on screen
// again without redrawing. A click takes two calls: PressPanel sets the mark that ReleasePanel
// needs before it advances the button. A hot key advances its button at once.
constexpr std::uint32_t kOutlineColour = 0x0000FF00;

}  // namespace

void ShowPanel(System& system) {
  system.platform.StretchBlit(View(system.display.panel_bitmap.data(), system.display.panel_header),
                              system.layout.view_width, 0, kPanelWidth, PanelRowsShown(system.layout));
  system.display.panel_shown = true;
}

void DrawControlPanel(System& system, bool full) {
  auto& bitmap = system.display.panel_bitmap;
  // Stops at row 450, so the statistics and the handle canvas below survive a full redraw.
  if (full) std::fill_n(bitmap.begin(), kPanelWidth * kPanelButtonRows, 0u);
  for (const ControlButton& b : system.panel.buttons) {
    DrawFrame(b.left, b.top, b.right, b.bottom, kOutlineColour, bitmap.data(), kPanelWidth, kPanelWidth,
              kPanelBitmapHeight);
    // Ten glyphs of 8 pixels cover columns 3 to 82 of the button, which leaves the state text at
    // 93 clear.
    DrawPanelText(std::string_view(b.label.data(), 10), b.left + 3, b.top, bitmap.data(), kPanelWidth);
    if (b.state < b.state_labels.size())
      DrawPanelText(std::string_view(b.state_labels[b.state].data(), 4), b.left + 93, b.top, bitmap.data(),
                    kPanelWidth);
  }
  ShowPanel(system);
}

void PressPanel(System& system, int x, int y) {
  if (ControlButton* b = FindButton(system.panel, x, y)) {
    DrawFrame(b->left + 2, b->top + 2, b->right - 2, b->bottom - 2, kOutlineColour,
              system.display.panel_bitmap.data(), kPanelWidth, kPanelWidth, kPanelBitmapHeight);
    b->pressed = 1;
    // Not full, since clearing the rows would wipe the inner frame just drawn.
    DrawControlPanel(system, false);
  }
  ShowPanel(system);
}

void ReleasePanel(System& system, int x, int y) {
  ControlButton* b = FindButton(system.panel, x, y);
  if (b && b->pressed == 1) {
    b->pressed = 0;
    AdvanceButton(system.panel, *b);
  }
}

void PressHotKey(System& system, std::uint32_t vk) {
  if (vk == 0) return;  // 0 marks a button without a key
  for (ControlButton& b : system.panel.buttons) {
    if (b.key1 == vk || b.key2 == vk) {
      AdvanceButton(system.panel, b);
      DrawControlPanel(system, true);
      return;
    }
  }
}

}  // namespace varnel::app
