// The texture area through DrawFrame, its handles through the HandleMap.

#include "render/texture_area_overlay.h"

#include <algorithm>

#include "raster/outline.h"

namespace varnel::render {

void SetHandleMapBit(const OverlayPlanes& planes, std::size_t p, Corner corner) {
  const std::size_t bit = HandleMapBit(p, corner);
  if (bit / 8 < planes.handle_map_bytes)
    planes.handle_map[bit / 8] = static_cast<std::uint8_t>(planes.handle_map[bit / 8] | (1u << (bit % 8)));
}

std::uint8_t HandleMapCorner(const std::uint8_t* handle_map, std::size_t handle_map_bytes, std::size_t p) {
  auto set = [&](std::size_t bit) { return bit / 8 < handle_map_bytes && ((handle_map[bit / 8] >> (bit % 8)) & 1u) != 0; };
  if (set(HandleMapBit(p, Corner::Second))) return 1;
  if (set(HandleMapBit(p, Corner::First))) return 2;
  return 0;
}

void DrawTextureArea(const OverlayPlanes& planes, math::PointF first, math::PointF second) {
  std::fill_n(planes.handle_map, planes.handle_map_bytes, std::uint8_t{0});
  const ScreenPixel a = RoundPixel(first.x, first.y), b = RoundPixel(second.x, second.y);
  const int w = planes.width, h = planes.height;
  // DrawFrame tests only the first corner, against 0 < c <= clip: the clip range is the last
  // column and row, and the second corner (which a smaller view may have left outside) is
  // tested here.
  if (b.x >= 0 && b.x < w && b.y >= 0 && b.y < h) raster::DrawFrame(a.x, a.y, b.x, b.y, kNetColour, planes.color, w, w - 1, h - 1);
  auto handle = [&](ScreenPixel c, Corner corner) {
    if (!(c.x > 5 && c.x < w - 4 && c.y > 5 && c.y < h - 4)) return;
    for (int y = c.y - 3; y <= c.y + 2; ++y)
      for (int x = c.x - 3; x <= c.x + 2; ++x) {
        const std::size_t p = PixelIndex(planes, x, y);
        planes.color[p] = kHandleColour;
        SetHandleMapBit(planes, p, corner);
      }
  };
  handle(a, Corner::First);
  handle(b, Corner::Second);
}

void DrawTextureArea(const FrameInput& frame) {
  DrawTextureArea(OverlayPlanesOf(frame.planes), frame.view.texture_area_first, frame.view.texture_area_second);
}

}  // namespace varnel::render
