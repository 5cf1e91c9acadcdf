// The handle canvas's geometry: dots, moves and the ProfileCurve.

#include "procedural/handle_canvas.h"

#include <gtest/gtest.h>

namespace varnel::procedural {
namespace {

// The default handles share one y, so the curve has an extent in x but none in y, the awkward
// input for a fit that scales by extent.
TEST(ProfileCurve, DefaultHandlesGiveAStraightLineFromMinusOneToOne) {
  const ProfilePoints canvas = ProfileCanvasCurve(kDefaultEditHandles);
  // 80 points from t = 1/80; the last on handle 9 (376, 200).
  EXPECT_EQ(canvas[79], (math::Vec3{376, 200, 0}));
  for (const math::Vec3& p : canvas) EXPECT_EQ(p.y, 200.0f);
  const ProfilePoints profile = ProfileCurveOf(canvas);
  EXPECT_NEAR(profile[79].x, 1.0f, 1e-6f);
  // Point 0 lies at t = 1/80, not at the curve's start, yet the fit runs over the emitted points,
  // so the smallest x still lands on -1.
  float low = 1;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // The flat axis must come out as exactly 0; a division by its zero extent would give NaN,
    // which fails this comparison.
    EXPECT_EQ(profile[i].y, 0.0f) << i;
    if (i > 0) {
      EXPECT_GT(profile[i].x, profile[i - 1].x) << i;
    }
    low = std::min(low, profile[i].x);
  }
  EXPECT_NEAR(low, -1.0f, 1e-6f);
}

TEST(ProfileCurve, RaisedMiddleHandlesBendTheProfile) {
  EditHandles handles = kDefaultEditHandles;
  handles[6].y = 100;  // handle 7
  handles[7].y = 100;  // handle 8
  const ProfilePoints profile = ProfileCurveOf(ProfileCanvasCurve(handles));
  // Canvas y grows downwards: the middle of the curve lies above both ends, at the fitted -1.
  EXPECT_LT(profile[39].y, profile[0].y);
  // Index 39 is t = 40/80, the middle of the curve. Both ends are compared because a curve that is
  // merely tilted would pass against one of them.
  EXPECT_LT(profile[39].y, profile[79].y);
}

TEST(HandleDotPosition, FixedColumnsAndClampedToTheCanvas) {
  struct Case {
    const char* name;
    // Handle numbers count from 1, so handle n is stored at index n - 1.
    int number;
    math::Point16 stored;
    math::Point16 dot;
  };
  const Case cases[] = {
      {"handle 1 where it is", 1, {200, 200}, {200, 200}},
      {"handle 2 at its column", 2, {77, 150}, {5, 150}},
      {"handle 3 at its column", 3, {77, 150}, {390, 150}},
      {"handle 4 past the right and top edges", 4, {450, -30}, {395, 5}},
      {"handle 9 past the bottom edge", 9, {0, 1000}, {5, 395}},
  };
  for (const Case& c : cases) {
    EditHandles handles = kDefaultEditHandles;
    handles[static_cast<std::size_t>(c.number - 1)] = c.stored;
    EXPECT_EQ(HandleDotPosition(handles, c.number), c.dot) << c.name;
  }
}

TEST(MoveEditHandle, TwoAndThreeMoveOnlyVerticallyAndOutsidePositionsAreKept) {
  EditHandles handles = kDefaultEditHandles;
  MoveEditHandle(handles, 2, {50, 60});
  EXPECT_EQ(handles[1], (math::Point16{5, 60}));
  MoveEditHandle(handles, 3, {50, 70});
  EXPECT_EQ(handles[2], (math::Point16{390, 70}));
  // The stored position is not clamped: HandleDotPosition would show (-40, 420) at (5, 395), but
  // the curve's handle keeps the outside values.
  MoveEditHandle(handles, 5, {-40, 420});
  EXPECT_EQ(handles[4], (math::Point16{-40, 420}));
  // Not a handle number: nothing moves.
  const EditHandles before = handles;
  // 0 and 10 are the nearest numbers outside 1..9; used unchecked, they would index just before
  // and just past the array.
  MoveEditHandle(handles, 0, {1, 1});
  MoveEditHandle(handles, 10, {1, 1});
  EXPECT_EQ(handles, before);
}

}  // namespace
}  // namespace varnel::procedural
