// The span order-and-clip step: ordering with the attributes, rejection of empty and
// off-canvas spans, and the clipped columns with the left skip, on a canvas 8 wide.

#include "raster/span_clip.h"

#include <gtest/gtest.h>

namespace varnel::raster {
namespace {

constexpr int kWidth = 8;

struct Case {
  const char* name;
  int x_a, x_b;
  bool drawn;
  int length, skip, begin, end;
  bool swapped;  // the attributes of the two ends changed places
};

constexpr Case kCases[] = {
    {"inside", 2, 6, true, 4, 0, 2, 6, false},
    {"ends reversed", 6, 2, true, 4, 0, 2, 6, true},
    {"empty", 3, 3, false, 0, 0, 0, 0, false},
    // Columns x_a .. x_b - 1: a span ending at column 0 has no pixel on the canvas.
    {"ends at the left edge", -4, 0, false, 0, 0, 0, 0, false},
    {"one pixel at column 0", -4, 1, true, 5, 4, 0, 1, false},
    {"starts at column 0", 0, 3, true, 3, 0, 0, 3, false},
    {"starts past the right edge", 8, 12, false, 0, 0, 0, 0, false},
    {"one pixel at the last column", 7, 12, true, 5, 0, 7, 8, false},
    // Clipped at both ends; the length stays the unclipped one, the divisor of the steps.
    {"clipped at both ends", 11, -3, true, 14, 3, 0, 8, true},
    {"wholly left, reversed", -1, -9, false, 0, 0, 0, 0, true},
};

TEST(OrderAndClip, Cases) {
  for (const Case& c : kCases) {
    // Each end's attribute is its own x, so that a swap shows.
    int a = c.x_a, b = c.x_b;
    SpanColumns columns;
    const bool drawn = OrderAndClip(c.x_a, a, c.x_b, b, kWidth, columns);
    ASSERT_EQ(drawn, c.drawn) << c.name;
    if (c.drawn) {
      EXPECT_EQ(columns.Length(), c.length) << c.name;
      EXPECT_EQ(columns.Skip(), c.skip) << c.name;
      EXPECT_EQ(columns.Begin(), c.begin) << c.name;
      EXPECT_EQ(columns.End(), c.end) << c.name;
      EXPECT_EQ(columns.Begin(), columns.x_a + columns.Skip()) << c.name;
      EXPECT_LT(a, b) << c.name;  // ordered with the ends
    }
    EXPECT_EQ(a != c.x_a, c.swapped) << c.name;
  }
}

}  // namespace
}  // namespace varnel::raster
