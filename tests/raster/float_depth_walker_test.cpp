// The float-depth walker: its flat filler and the PrepassWalker.

#include "raster/float_depth_walker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "raster/tiny_canvas.h"

namespace varnel::raster {
namespace {

using test::FloatTinyCanvas;
using test::P;

constexpr std::uint32_t kColour = 0xFF00FF00u;

TEST(FloatFlatFiller, TopInclusiveBottomExclusiveRows) {
  FloatTinyCanvas c(6, 6);
  const float z[3] = {1, 1, 1};
  FloatFlatFiller({P(0, 0), P(4, 0), P(0, 4)}, z, kColour, 0, 6, c.Canvas());
  EXPECT_EQ(c.Art(0), test::kTinyTriangleArt);
}

// Two bands of a 12-row view: row y_min (6) belongs to the lower band and row y_max to nobody,
// so the boundary row is drawn once and the view's row 0 (the flat top) is drawn.
TEST(FloatFlatFiller, BandBoundaryAndRowZero) {
  const PackedPoint points[3] = {P(1, 0), P(11, 0), P(3, 12)};
  const float z[3] = {5, 9, 1};
  FloatTinyCanvas whole(12, 12), top(12, 12), bottom(12, 12);
  FloatFlatFiller(points, z, kColour, 0, 12, whole.Canvas());
  FloatFlatFiller(points, z, kColour, 0, 6, top.Canvas());
  FloatFlatFiller(points, z, kColour, 6, 12, bottom.Canvas());
  for (int y = 0; y < 12; ++y) {
    int row_pixels = 0;
    for (int x = 0; x < 12; ++x) {
      const bool in_top = top.C(x, y) == kColour, in_bottom = bottom.C(x, y) == kColour;
      EXPECT_FALSE(in_top && in_bottom) << x << "," << y;
      EXPECT_EQ(whole.C(x, y) == kColour, in_top || in_bottom) << x << "," << y;
      EXPECT_EQ(in_top, whole.C(x, y) == kColour && y < 6) << x << "," << y;
      if (in_top) {
        EXPECT_EQ(top.D(x, y), whole.D(x, y));
      }
      if (in_bottom) {
        EXPECT_EQ(bottom.D(x, y), whole.D(x, y));
      }
      row_pixels += whole.C(x, y) == kColour;
    }
    EXPECT_GT(row_pixels, 0) << "row " << y;
  }
}

TEST(FloatFlatSpan, ClippingEqualDepthAndNaN) {
  FloatTinyCanvas c(6, 2);
  // From x = -2 (depth 0) to 10 (depth 12): one unit per pixel, so column x holds x + 2.
  FloatFlatSpan(c.Canvas(), 0, 10, 12.0f, -2, 0.0f, kColour);
  for (int x = 0; x < 6; ++x) EXPECT_FLOAT_EQ(c.D(x, 0), static_cast<float>(x + 2)) << x;
  for (int x = 0; x < 6; ++x) EXPECT_EQ(c.C(x, 1), 0u) << "the span stops at column 5, x " << x;
  // Equal depths do not overwrite; a NaN depth never passes.
  FloatFlatSpan(c.Canvas(), 0, 0, 2.0f, 1, 2.0f, 0x01u);
  EXPECT_EQ(c.C(0, 0), kColour);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  FloatFlatSpan(c.Canvas(), 1, 0, nan, 6, nan, 0x02u);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(c.C(x, 1), 0u) << x;
  EXPECT_TRUE(c.GuardsIntact());
}

// A vertex above the top: the visible rows equal those of the same triangle moved down.
TEST(FloatFlatFiller, VertexAboveTheViewKeepsItsSlopes) {
  FloatTinyCanvas cut(16, 10), full(16, 30);
  const float z[3] = {0, 4, 8};
  FloatFlatFiller({P(2, -9), P(15, 7), P(-3, 9)}, z, kColour, 0, 10, cut.Canvas());
  FloatFlatFiller({P(2, 11), P(15, 27), P(-3, 29)}, z, kColour, 0, 30, full.Canvas());
  int drawn = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(cut.C(x, y), full.C(x, y + 20)) << x << "," << y;
      drawn += cut.C(x, y) == kColour;
    }
  EXPECT_GT(drawn, 40);
}

struct Recorded {
  int x_a, x_b, y;
  float z_a, z_b;
};
std::vector<Recorded>* g_rows = nullptr;  // test-only sink for the recording span
void RecordingSpan(const PrepassRow& r) { g_rows->push_back({r.x_a, r.x_b, r.y, r.z_a, r.z_b}); }

// The PrepassWalker hands every row of the triangle inside the extent to the span once, with
// the side values, and passes target and extent through.
TEST(PrepassWalker, CallsTheSpanOncePerRowInsideTheExtent) {
  std::vector<Recorded> rows;
  g_rows = &rows;
  const float z[3] = {0, 8, 4};
  // (0,-2) .. (8,6) .. (0,6): rows -2..5, of which 0..4 lie in a 5-row extent.
  PrepassWalker({P(0, -2), P(8, 6), P(0, 6)}, z, RecordingSpan, nullptr, {5, 10}, nullptr);
  g_rows = nullptr;
  ASSERT_EQ(rows.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const Recorded& r = rows[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.y, i);
    // Side A runs (0,-2) to (0,6) at x 0; side B (0,-2) to (8,6), one column per row.
    EXPECT_EQ(r.x_a, 0);
    EXPECT_EQ(r.x_b, i + 2);
    EXPECT_FLOAT_EQ(r.z_a, 0.5f * static_cast<float>(i + 2));
    EXPECT_FLOAT_EQ(r.z_b, static_cast<float>(i + 2));
  }
}

}  // namespace
}  // namespace varnel::raster
