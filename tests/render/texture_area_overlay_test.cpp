// The texture area on tiny views: the outline, the corner handles and the HandleMap bits.

#include "render/texture_area_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

TEST(HandleMap, CornerBitsAndTheCarryIntoTheNextByte) {
  test::OverlayCanvas canvas(8, 8);
  const OverlayPlanes planes = canvas.Planes();
  // p = 3: the first corner's bit is 2 x 3 + 2 = 8, bit 0 of byte 1; the second's bit 7 of byte 0.
  SetHandleMapBit(planes, 3, Corner::First);
  EXPECT_EQ(canvas.HandleMap()[0], 0u);
  EXPECT_EQ(canvas.HandleMap()[1], 1u);
  SetHandleMapBit(planes, 3, Corner::Second);
  EXPECT_EQ(canvas.HandleMap()[0], 0x80u);
  // p = 5: first corner bit 2 x 1 + 2 = 4 of byte 1, second corner bit 3 of byte 1.
  SetHandleMapBit(planes, 5, Corner::First);
  EXPECT_EQ(canvas.HandleMap()[1], 0x11u);
  EXPECT_EQ(HandleMapCorner(canvas.HandleMap(), 16, 3), 1);  // the second corner wins
  EXPECT_EQ(HandleMapCorner(canvas.HandleMap(), 16, 5), 2);
  EXPECT_EQ(HandleMapCorner(canvas.HandleMap(), 16, 4), 0);
  // The last pixel's first-corner bit would lie past the map: not written, read as clear.
  SetHandleMapBit(planes, 63, Corner::First);
  EXPECT_EQ(HandleMapCorner(canvas.HandleMap(), 16, 63), 0);
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(DrawTextureArea, OutlineHandlesAndHandleMap) {
  constexpr int kW = 40, kH = 32;
  test::OverlayCanvas canvas(kW, kH);
  std::fill_n(canvas.HandleMap(), kW * kH / 4, std::uint8_t{0xFF});
  DrawTextureArea(canvas.Planes(), {7, 7}, {kW - 7, kH - 7});
  // The outline (7, 7) - (33, 25): 26 + 18 + 26 + 18 pixels, of which the two handles (columns
  // 4..9, rows 4..9 and columns 30..35, rows 22..27) cover 5 and 7.
  EXPECT_EQ(canvas.Count(kNetColour), 88u - 12u);
  EXPECT_EQ(canvas.Count(kHandleColour), 72u);
  EXPECT_EQ(canvas.C(20, 7), kNetColour);
  EXPECT_EQ(canvas.C(4, 4), kHandleColour);
  EXPECT_EQ(canvas.C(35, 27), kHandleColour);
  auto corner_at = [&](int x, int y) {
    return HandleMapCorner(canvas.HandleMap(), kW * kH / 4, static_cast<std::size_t>(y) * kW + x);
  };
  EXPECT_EQ(corner_at(7, 7), 2);  // p mod 4 = 3: its bit is bit 0 of the next byte
  EXPECT_EQ(canvas.HandleMap()[(7 * kW + 7) / 4 + 1] & 1u, 1u);
  EXPECT_EQ(corner_at(4, 9), 2);
  EXPECT_EQ(corner_at(33, 25), 1);
  EXPECT_EQ(corner_at(20, 20), 0);
  EXPECT_EQ(corner_at(10, 7), 0);  // the outline is not a handle
  std::size_t bits = 0;
  for (int i = 0; i < kW * kH / 4; ++i) bits += static_cast<std::size_t>(__builtin_popcount(canvas.HandleMap()[i]));
  EXPECT_EQ(bits, 72u);  // the map was cleared first
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(DrawTextureArea, HandleAndOutlineBoxes) {
  constexpr int kW = 40, kH = 32;
  // A corner at x = W - 4 gets no handle (5 < x < W - 4), the outline still shows.
  test::OverlayCanvas edge(kW, kH);
  DrawTextureArea(edge.Planes(), {7, 7}, {kW - 4, kH - 7});
  EXPECT_EQ(edge.Count(kHandleColour), 36u);
  EXPECT_EQ(edge.C(kW - 4, 15), kNetColour);
  // A second corner left outside a view that shrank: no outline (it would leave the view).
  test::OverlayCanvas outside(kW, kH);
  DrawTextureArea(outside.Planes(), {7, 7}, {kW + 20, kH - 7});
  EXPECT_EQ(outside.Count(kNetColour), 0u);
  EXPECT_EQ(outside.Count(kHandleColour), 36u);
  EXPECT_TRUE(outside.GuardsIntact());
  // A first corner at x = 0 draws no outline (DrawFrame's first-corner rule) and no handle.
  test::OverlayCanvas left(kW, kH);
  DrawTextureArea(left.Planes(), {0, 7}, {kW - 7, kH - 7});
  EXPECT_EQ(left.Count(kNetColour), 0u);
  EXPECT_EQ(left.Count(kHandleColour), 36u);
}

}  // namespace
}  // namespace varnel::render
