// The screen layout: window, view and panel sizes derived from the screen or the client area.
// At scale s (an integer, for screens of many pixels per inch) the panel, the top band and their
// texts are s times larger; the 3D view takes what they leave, one window pixel a view pixel:
//
//   (0, 0)            top band, view width x 30s (the drawing model's name at (10s, 10s))
//   (0, 30s)          3D view, ViewWidth x ViewHeight, the ColorBuffer 1:1
//   (ViewWidth, 0)    control panel, 400s x s min(990, ViewHeight / s): the PanelBitmap enlarged
//   (5s, 5s)          progress strip, 500s x 30s, while a long operation runs
#pragma once

#include <cstdint>

#include "platform/desktop_scale.h"

namespace varnel::app {

struct Layout {
  std::int32_t screen_width = 0;   // as measured at start-up, never changed afterwards
  std::int32_t screen_height = 0;
  std::uint16_t window_width = 0;  // W, a multiple of 4
  std::uint16_t window_height = 0; // H, a multiple of 4
  std::uint16_t view_width = 0;    // VW = W - 400s
  std::uint16_t view_height = 0;   // VH = H - 30 - 40s
  std::int32_t view_centre_x = 0;  // VW / 2
  std::int32_t view_centre_y = 0;  // VH / 2
  std::int16_t drag_min_x = 6, drag_min_y = 6;
  std::int16_t drag_max_x = 0, drag_max_y = 0;  // (VW - 6, VH - 6)
  std::uint32_t processor_count = 1;
  std::uint8_t scale = 1;          // s: set at start-up (--scale, or the desktop's), kept after
};

// The scales the layout is made for: 1 .. platform::kLargestScale.
using platform::kLargestScale;

inline constexpr int kPanelWidth = 400;
inline constexpr int kPanelBitmapHeight = 990;
// The PanelBitmap's bands: the buttons in rows 0..449, the statistics block below them, the
// handle canvas from row 590 to the bitmap's end.
inline constexpr int kPanelButtonRows = 450;
inline constexpr int kHandleCanvasTop = 590;
inline constexpr int kTopBandHeight = 30;
// The smallest window the layout is made for: a client below it is laid out as this size (the
// panel, 400 wide, beside a view of at least 40 x 368). A smaller --size cannot be laid out. At
// scale s: the panel 400s wide, the view at least 368 high under its 30s rows of top band.
inline constexpr int SmallestLayoutWidth(int scale) { return 40 + 400 * scale; }
inline constexpr int SmallestLayoutHeight(int scale) { return 400 + 40 * scale; }
inline constexpr int kSmallestLayoutWidth = SmallestLayoutWidth(1);
inline constexpr int kSmallestLayoutHeight = SmallestLayoutHeight(1);
static_assert(kSmallestLayoutWidth == 440 && kSmallestLayoutHeight == 440);
// The largest: a --size, a script's `size` past it is refused, and a larger window is laid out as
// this size (its planes alone would take 9 GB).
inline constexpr int kLargestLayoutWidth = 16384;
inline constexpr int kLargestLayoutHeight = 16384;

// The layout rule for a window of W x H at the layout's scale s: W and H rounded down to
// multiples of 4, VW = (W - 400s) and VH = (H - 30 - 40s) rounded down to multiples of 4 (the
// client is 30 rows less than H: the top band of 30s rows and 10s below the view), the centre and
// the drag limit. Sizes are taken as unsigned 16-bit numbers, as the window system reports
// them.
void ApplyLayoutRule(Layout& layout, std::uint32_t width, std::uint32_t height);

// The rows of the PanelBitmap shown: min(990, VH / s); they take s times as many window rows.
inline int PanelRowsShown(const Layout& layout) {
  const int rows = layout.view_height / layout.scale;
  return rows < kPanelBitmapHeight ? rows : kPanelBitmapHeight;
}
// The window rows of the top band, and the window columns of the panel.
inline int TopBandRows(const Layout& layout) { return kTopBandHeight * layout.scale; }
inline int PanelColumns(const Layout& layout) { return kPanelWidth * layout.scale; }
// A window coordinate (relative to the panel's left edge, or the window's top) as a PanelBitmap
// coordinate: divided by the scale, rounded down also below zero.
inline int PanelCoordinate(int window, const Layout& layout) {
  return window >= 0 ? window / layout.scale : -((-window + layout.scale - 1) / layout.scale);
}

}  // namespace varnel::app
