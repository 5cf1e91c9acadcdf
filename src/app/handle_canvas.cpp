// The handle canvas: its picture, its ProfileCurve and its pick numbers.

#include "app/handle_canvas.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "app/system.h"
#include "raster/raster_types.h"

namespace varnel::app {
namespace {

// Paints the edit handles and their profile curve so that one pixel value serves both the eye and
// the mouse. PaintHandleCanvas writes background, dots and curve in that order, each over the
// last, and HandleAt later reads the handle number back from a pixel. DrawHandleCanvas aims the
// painting at the panel bitmap and keeps the returned curve in the edit state.
constexpr std::array<std::uint32_t, procedural::kEditHandleCount> kHandleColours = {
    0x0000FFFFu,  // 1 cyan
    0x00FF00FFu,  // 2 magenta
    0x00FFFF00u,  // 3 yellow
    0x00FF0F0Fu,  // 4 red
    0x0000FF00u,  // 5 green
    0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu,  // 6..9 white, the profile's control points
};

constexpr int kSize = procedural::kHandleCanvasSize;

}  // namespace

// The number must be 1..9, as it is not checked: 0 would index far outside the table.
std::uint32_t HandleColour(int number) { return kHandleColours[static_cast<std::size_t>(number - 1)]; }

procedural::ProfilePoints PaintHandleCanvas(std::span<std::uint32_t> canvas, const procedural::EditHandles& handles) {
  assert(canvas.size() >= static_cast<std::size_t>(kSize) * kSize);
  std::fill_n(canvas.begin(), kSize * kSize, kHandleCanvasBackground);
  // Dot centres are clamped to 5..395, so every 5 x 5 square lies on the canvas.
  for (int number = 1; number <= procedural::kEditHandleCount; ++number) {
    const math::Point16 c = procedural::HandleDotPosition(handles, number);
    // Handle 4 gives 0x04FF0F0F, from which HandleAt returns 4.
    const std::uint32_t value = (static_cast<std::uint32_t>(number) << 24) | HandleColour(number);
    for (int y = c.y - 2; y <= c.y + 2; ++y)
      std::fill_n(canvas.begin() + y * kSize + (c.x - 2), 5, value);
  }
  const procedural::ProfilePoints curve = procedural::ProfileCanvasCurve(handles);
  for (const math::Vec3& p : curve) {
    const int x = raster::RoundSaturate16(p.x), y = raster::RoundSaturate16(p.y);
    // A curve point replaces the dot pixel under it, so HandleAt gives 0 there.
    if (x >= 0 && x < kSize && y >= 0 && y < kSize) canvas[static_cast<std::size_t>(y) * kSize + x] = kProfileDot;
  }
  // Uses the whole unrounded curve, including points that fell off the canvas.
  return procedural::ProfileCurveOf(curve);
}

void DrawHandleCanvas(System& system) {
  // Equal widths let canvas rows coincide with bitmap rows; 590 + 400 just reaches 990.
  static_assert(kHandleCanvasTop + kSize <= kPanelBitmapHeight && kSize == kPanelWidth);
  const std::span<std::uint32_t> bitmap(system.display.panel_bitmap);
  system.edit.profile_curve = PaintHandleCanvas(
      bitmap.subspan(static_cast<std::size_t>(kHandleCanvasTop) * kPanelWidth), system.edit.edit_handles);
  system.display.handles_drawn = system.edit.edit_handles;
  system.display.panel_shown = false;
}

std::uint8_t HandleAt(std::uint32_t canvas_pixel) {
  const std::uint32_t number = canvas_pixel >> 24;
  // The curve's 0x30 and the background's 0xFF both exceed 9 and give 0.
  return number >= 1 && number <= procedural::kEditHandleCount ? static_cast<std::uint8_t>(number) : 0;
}

}  // namespace varnel::app
