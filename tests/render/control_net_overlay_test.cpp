// The Bezier control net and its control-point markers on a tiny view, with the drag.

#include "render/control_net_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

// One patch of 16 control points on a 4 x 4 grid 10 pixels apart, from (8, 8).
struct BezierFixture {
  BezierFixture() {
    for (std::uint16_t i = 0; i < 16; ++i) {
      patch[0][i] = i;
      points[i] = {8.0f + 10.0f * static_cast<float>(i % 4), 8.0f + 10.0f * static_cast<float>(i / 4), 0};
    }
  }
  std::array<procedural::PatchIndices, 1> patch{};
  std::array<math::Vec3, 16> points{};
};

TEST(BezierOverlay, NetMarkersAndPicks) {
  BezierFixture b;
  b.points[15].x = 47.6f;  // rounds to 48 = W: outside the net box, and no marker
  test::OverlayCanvas canvas(48, 48);
  std::fill(canvas.pick.begin() + test::kGuardWords, canvas.pick.end() - test::kGuardWords, 99u);
  DrawControlNet(canvas.Planes(), b.patch, b.points);
  // Between markers the net shows: row segment 0 - 1 on row 8, column segment 0 - 4 on column 8.
  EXPECT_EQ(canvas.C(12, 8), kNetColour);
  EXPECT_EQ(canvas.C(8, 12), kNetColour);
  EXPECT_EQ(canvas.C(12, 9), 0u);
  // Segments 13 - 14 and 7 - 11 are drawn, 14 - 15 and 11 - 15 are not (an end outside the box;
  // 11 - 15 would pass through (43, 33)).
  EXPECT_EQ(canvas.C(23, 38), kNetColour);
  EXPECT_EQ(canvas.C(38, 23), kNetColour);
  EXPECT_EQ(canvas.C(33, 38), 0u);
  EXPECT_EQ(canvas.C(43, 33), 0u);
  // Every marker carries its control point's index; the earlier picks are cleared first.
  for (std::uint32_t i = 0; i < 15; ++i) {
    const int x = 8 + 10 * static_cast<int>(i % 4), y = 8 + 10 * static_cast<int>(i / 4);
    EXPECT_EQ(canvas.Pick(x, y), i);
    EXPECT_EQ(canvas.C(x, y), kHandleColour);
  }
  EXPECT_EQ(canvas.PickCount(99), 0u);
  EXPECT_EQ(canvas.PickCount(15), 0u);
  EXPECT_EQ(canvas.Count(kHandleColour), 15u * 36u);
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(BezierOverlay, TheDragMovesTheGrabbedPointForThisFrame) {
  BezierFixture b;
  test::OverlayCanvas canvas(48, 48);
  procedural::BezierDrag drag;
  drag.active = true;
  drag.grabbed_index = 5;  // at (18, 18)
  drag.start = {100, 100};
  drag.current = {103, 98};
  ApplyControlPointDrag(b.points, drag);
  DrawControlNet(canvas.Planes(), b.patch, b.points);
  EXPECT_EQ(b.points[5], (math::Vec3{21, 16, 0}));
  EXPECT_EQ(canvas.Pick(23, 13), 5u);     // the moved marker's corner
  EXPECT_EQ(canvas.Pick(15, 20), test::kNothingPicked);  // the old marker's corner
  // An inactive drag, or one holding an index past the points, moves nothing.
  drag.active = false;
  ApplyControlPointDrag(b.points, drag);
  drag.active = true;
  drag.grabbed_index = 16;
  ApplyControlPointDrag(b.points, drag);
  drag.grabbed_index = -1;
  ApplyControlPointDrag(b.points, drag);
  EXPECT_EQ(b.points[5], (math::Vec3{21, 16, 0}));
  EXPECT_TRUE(canvas.GuardsIntact());
}

}  // namespace
}  // namespace varnel::render
