// The system's own bitmaps besides the view planes: the PanelBitmap, the ProgressStrip, the
// BackgroundFill, and the four bitmap headers used to show them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/layout.h"
#include "app/statistics.h"
#include "platform/client_surface.h"
#include "procedural/edit_state.h"

namespace varnel::app {

// A bitmap description for the stretch-blit: 32 bits per pixel; a negative height marks a
// top-down bitmap.
struct BitmapHeader {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

inline constexpr std::uint32_t kBackgroundColour = 0x00000014;  // blue 20
inline constexpr int kProgressWidth = 500;
inline constexpr int kProgressHeight = 30;

struct Display {
  std::array<std::uint32_t, kPanelWidth * kPanelBitmapHeight> panel_bitmap{};  // PanelBitmap, 400 x 990
  std::array<std::uint32_t, kProgressWidth * kProgressHeight> progress_strip{};  // ProgressStrip, 500 x 30
  std::array<std::uint32_t, 4> background_fill{kBackgroundColour, kBackgroundColour, kBackgroundColour,
                                               kBackgroundColour};  // BackgroundFill, 2 x 2
  BitmapHeader view_header;                 // VW x -VH
  BitmapHeader panel_header;                // 400 x -min(990, VH)
  BitmapHeader progress_header{kProgressWidth, -kProgressHeight};
  BitmapHeader fill_header{2, -2};

  // The frame copies the PanelBitmap to the window only when the window may show something else:
  // whatever writes the bitmap, or paints over the panel's part of the window, clears panel_shown.
  bool panel_shown = false;
  // What the statistics area and the handle canvas were last drawn for: the frame redraws them
  // only when the object's figures or the handles have changed since.
  std::vector<StatisticsText> statistics_drawn;
  std::optional<procedural::EditHandles> handles_drawn;
};

// The top-down picture a header describes.
inline platform::ImageView View(const std::uint32_t* pixels, const BitmapHeader& header) {
  const int height = header.height < 0 ? -header.height : header.height;
  return {pixels, header.width, height, header.width};
}

}  // namespace varnel::app
