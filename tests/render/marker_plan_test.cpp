// The pickable Marker on a tiny view: its box, and its identifier under every pixel.

#include "render/marker_plan.h"

#include <gtest/gtest.h>

#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

// The Marker is drawn only when 5 < x <= W - 4 and 5 < y <= H - 4, over columns x - 3 .. x + 2
// and rows y - 3 .. y + 2, its identifier under every pixel.
TEST(Marker, BoxAndIdentifier) {
  struct Case {
    int x, y;
    bool drawn;
  };
  const Case cases[] = {{6, 6, true},   {5, 10, false}, {10, 5, false}, {16, 16, true},
                        {17, 10, false}, {10, 17, false}, {16, 6, true}};
  for (const Case& c : cases) {
    test::OverlayCanvas canvas(20, 20);
    DrawMarker(canvas.Planes(), c.x, c.y, 0x00123456u, 77);
    EXPECT_EQ(canvas.Count(0x00123456u), c.drawn ? 36u : 0u) << c.x << "," << c.y;
    EXPECT_EQ(canvas.PickCount(77), c.drawn ? 36u : 0u) << c.x << "," << c.y;
    if (c.drawn) {
      EXPECT_EQ(canvas.Pick(c.x - 3, c.y - 3), 77u);
      EXPECT_EQ(canvas.Pick(c.x + 2, c.y + 2), 77u);
      EXPECT_EQ(canvas.Pick(c.x + 3, c.y), test::kNothingPicked);
      EXPECT_EQ(canvas.Pick(c.x, c.y - 4), test::kNothingPicked);
    }
    EXPECT_TRUE(canvas.GuardsIntact());
  }
}

}  // namespace
}  // namespace varnel::render
