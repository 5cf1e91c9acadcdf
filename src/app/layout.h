// The screen layout: window, view and panel sizes derived from the screen or the client area.
//
//   (0, 0)            top band, view width x 30 (the drawing model's name at (10, 10))
//   (0, 30)           3D view, ViewWidth x ViewHeight, the ColorBuffer 1:1
//   (ViewWidth, 0)    control panel, 400 x min(990, ViewHeight)
//   (5, 5)            progress strip, 500 x 30, while a long operation runs
#pragma once

#include <cstdint>

namespace varnel::app {

struct Layout {
  std::int32_t screen_width = 0;   // as measured at start-up, never changed afterwards
  std::int32_t screen_height = 0;
  std::uint16_t window_width = 0;  // W, a multiple of 4
  std::uint16_t window_height = 0; // H, a multiple of 4
  std::uint16_t view_width = 0;    // VW = W - 400
  std::uint16_t view_height = 0;   // VH = H - 72
  std::int32_t view_centre_x = 0;  // VW / 2
  std::int32_t view_centre_y = 0;  // VH / 2
  std::int16_t drag_min_x = 6, drag_min_y = 6;
  std::int16_t drag_max_x = 0, drag_max_y = 0;  // (VW - 6, VH - 6)
  std::uint32_t processor_count = 1;
};

inline constexpr int kPanelWidth = 400;
inline constexpr int kPanelBitmapHeight = 990;
// The PanelBitmap's bands: the buttons in rows 0..449, the statistics block below them, the
// handle canvas from row 590 to the bitmap's end.
inline constexpr int kPanelButtonRows = 450;
inline constexpr int kHandleCanvasTop = 590;
inline constexpr int kTopBandHeight = 30;
// The smallest window the layout is made for: a client below it is laid out as this size (the
// panel, 400 wide, beside a view of at least 40 x 368). A smaller --size cannot be laid out.
inline constexpr int kSmallestLayoutWidth = 440;
inline constexpr int kSmallestLayoutHeight = 440;
// The largest: a --size, a script's `size` past it is refused, and a larger window is laid out as
// this size (its planes alone would take 9 GB).
inline constexpr int kLargestLayoutWidth = 16384;
inline constexpr int kLargestLayoutHeight = 16384;

// The layout rule for a window of W x H: W and H rounded down to multiples of 4,
// VW = (W - 400) and VH = (H - 70) rounded down to multiples of 4, the centre and the drag limit.
// Sizes are taken as unsigned 16-bit numbers, as the window system reports them.
void ApplyLayoutRule(Layout& layout, std::uint32_t width, std::uint32_t height);

// The rows of the panel shown: min(990, VH).
inline int PanelRowsShown(const Layout& layout) {
  return layout.view_height < kPanelBitmapHeight ? layout.view_height : kPanelBitmapHeight;
}

}  // namespace varnel::app
