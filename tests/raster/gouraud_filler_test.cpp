// The Gouraud filler: exact lanes in 24.8, band boundaries, left clipping, lane clamping.

#include "raster/gouraud_filler.h"

#include <gtest/gtest.h>

#include "raster/tiny_canvas.h"

namespace varnel::raster {
namespace {

using test::IntTinyCanvas;
using test::P;

// (0,0) blue 0 -- (4,0) blue 200
//   |          /
// (0,4) blue 0
// Side B runs from (4,0) to (0,4): blue 200 x 256 stepped by (8192 x -200) >> 7 = -12800 per
// row gives 200, 150, 100, 50 at the right ends. Row 0: r = 8192, dc = 12800 -> 0 50 100 150;
// row 1: r = 10922, dc = (150 x 10922) >> 7 = 12799 -> 0 49 99; row 2: 0 50; row 3: 0.
TEST(GouraudFiller, ExactLanesOnATinyTriangle) {
  IntTinyCanvas c(6, 6);
  const GouraudLanes lanes[3] = {{0, 0, 0, 10}, {200, 0, 0, 10}, {0, 0, 0, 10}};
  GouraudFiller({P(0, 0), P(4, 0), P(0, 4)}, lanes, 0, 6, c.Canvas());
  const std::int32_t expected[4][4] = {{0, 50, 100, 150}, {0, 49, 99, -1}, {0, 50, -1, -1}, {0, -1, -1, -1}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const std::int32_t want = (y < 4 && x < 4) ? expected[y][x] : -1;
      if (want < 0) {
        EXPECT_EQ(c.D(x, y), 1280000) << x << "," << y;
      } else {
        EXPECT_EQ(c.C(x, y), static_cast<std::uint32_t>(want)) << x << "," << y;
        EXPECT_EQ(c.D(x, y), 2560) << x << "," << y;  // depth 10 x 256
      }
    }
  EXPECT_TRUE(c.GuardsIntact());
}

// As the flat filler: the apex row 1 is an empty span, rows 2..10 are drawn, each by one band.
TEST(GouraudFiller, BandBoundaryDrawnOnce) {
  const GouraudLanes lanes[3] = {{10, 20, 30, 3}, {200, 100, 0, 40}, {0, 255, 90, -5}};
  const PackedPoint points[3] = {P(2, 1), P(10, 5), P(4, 11)};
  IntTinyCanvas whole(12, 12), top(12, 12), bottom(12, 12);
  GouraudFiller(points, lanes, 0, 12, whole.Canvas());
  GouraudFiller(points, lanes, 0, 6, top.Canvas());
  GouraudFiller(points, lanes, 6, 12, bottom.Canvas());
  for (int y = 0; y < 12; ++y) {
    int row_pixels = 0;
    for (int x = 0; x < 12; ++x) {
      const bool in_whole = whole.D(x, y) != 1280000;
      const bool in_top = top.D(x, y) != 1280000, in_bottom = bottom.D(x, y) != 1280000;
      EXPECT_FALSE(in_top && in_bottom) << x << "," << y;
      EXPECT_EQ(in_whole, in_top || in_bottom) << x << "," << y;
      EXPECT_EQ(in_top, in_whole && y < 6) << x << "," << y;
      if (in_whole) {
        EXPECT_EQ(whole.C(x, y), in_top ? top.C(x, y) : bottom.C(x, y)) << x << "," << y;
      }
      row_pixels += in_whole;
    }
    EXPECT_EQ(row_pixels > 0, y >= 2 && y <= 10) << "row " << y;
  }
}

// A span from x = -3 to 5 with depth 0 .. 2048: r = 4096, dz = (2048 x 4096) >> 15 = 256, so
// column 0 starts at 3 x 256, the depth the unclipped span has there.
TEST(GouraudSpan, LeftClipKeepsTheUnclippedDepthRightClipStops) {
  IntTinyCanvas c(4, 2);
  GouraudSpan(c.Canvas(), 0, {-3, 0, 0, 0, 0}, {5, 2048, 0, 0, 0});
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c.D(x, 0), 768 + 256 * x) << x;
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c.D(x, 1), 1280000) << "no wrap onto row 1, x " << x;
  EXPECT_TRUE(c.GuardsIntact());
}

// Blue falls from 1 to 0 over 100 pixels: dc = (-327) >> 7 = -3, so the accumulator goes below
// zero from pixel 86 on (256 - 3 x 86 < 0). Those pixels are written 0, never wrapped to 255.
TEST(GouraudSpan, LanesBelowZeroAreWrittenAsZero) {
  IntTinyCanvas c(100, 1);
  GouraudSpan(c.Canvas(), 0, {0, 0, 1, 1, 1}, {100, 0, 0, 0, 0});
  EXPECT_EQ(c.C(0, 0), 0x010101u);
  for (int x = 86; x < 100; ++x) EXPECT_EQ(c.C(x, 0), 0u) << x;
  for (int x = 0; x < 100; ++x) EXPECT_LE(c.C(x, 0) & 0xFFu, 1u) << x;
}

TEST(GouraudSpan, EqualDepthDoesNotOverwrite) {
  IntTinyCanvas c(3, 1);
  for (int x = 0; x < 3; ++x) c.D(x, 0) = 512;
  GouraudSpan(c.Canvas(), 0, {0, 512, 9, 9, 9}, {3, 512, 9, 9, 9});
  for (int x = 0; x < 3; ++x) EXPECT_EQ(c.C(x, 0), 0u) << x;
  GouraudSpan(c.Canvas(), 0, {0, 511, 9, 9, 9}, {3, 511, 9, 9, 9});
  for (int x = 0; x < 3; ++x) EXPECT_EQ(c.C(x, 0), 0x090909u) << x;
}

}  // namespace
}  // namespace varnel::raster
