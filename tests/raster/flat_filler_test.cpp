// The flat filler: fill rule, band boundaries, clipping with the unclipped depth, the depth test.

#include "raster/flat_filler.h"

#include <gtest/gtest.h>

#include "raster/tiny_canvas.h"

namespace varnel::raster {
namespace {

using test::IntTinyCanvas;
using test::P;

constexpr std::uint32_t kColour = 0xFF123456u;

// The right-angled triangle (0,0) (4,0) (0,4): rows 0..3, each span one pixel shorter than the
// row above (the edge from (4,0) to (0,4) steps -1024 per row in 22.10); row 4 is the bottom
// vertex's row and is never drawn.
TEST(FlatFiller, TopInclusiveBottomExclusiveRows) {
  IntTinyCanvas c(6, 6);
  const std::int16_t z[3] = {1, 1, 1};
  FlatFiller({P(0, 0), P(4, 0), P(0, 4)}, kColour, z, 0, 6, c.Canvas());
  EXPECT_EQ(c.Art(0), test::kTinyTriangleArt);
  EXPECT_EQ(c.C(0, 0), kColour);
  EXPECT_EQ(c.D(3, 0), 256);  // depth x 256
  EXPECT_TRUE(c.GuardsIntact());
}

struct SpanCase {
  const char* name;
  int x_a, z_a, x_b, z_b;
  std::vector<std::int32_t> depths;  // row 0 after the span; 1280000 = untouched
};

constexpr std::int32_t U = 1280000;

// Width 6. The depth of pixel x is z_a + (x - x_a) dz with dz truncated toward zero, also when
// the span starts left of the canvas.
const SpanCase kSpanCases[] = {
    {"left clip keeps the unclipped depth", -2, 1000, 3, 2000, {1400, 1600, 1800, U, U, U}},  // dz 200
    {"right clip stops at the last column", 4, 0, 9, 500, {U, U, U, U, 0, 100}},
    {"reversed ends are swapped", 3, 300, 0, 0, {0, 100, 200, U, U, U}},
    {"negative step truncates toward zero", 0, 10, 3, 0, {10, 7, 4, U, U, U}},  // -10 / 3 = -3
    {"length one", 2, 77, 3, 99, {U, U, 77, U, U, U}},
    {"length two", 2, 77, 4, 99, {U, U, 77, 88, U, U}},
    {"length three", 1, 0, 4, 30, {U, 0, 10, 20, U, U}},
    {"empty span", 2, 5, 2, 5, {U, U, U, U, U, U}},
    {"entirely right of the canvas", 6, 5, 9, 5, {U, U, U, U, U, U}},
    {"entirely left of the canvas", -4, 5, 0, 5, {U, U, U, U, U, U}},
};

TEST(FlatSpan, Cases) {
  for (const SpanCase& t : kSpanCases) {
    IntTinyCanvas c(6, 2);
    FlatSpan(c.Canvas(), 0, t.x_a, t.z_a, t.x_b, t.z_b, kColour);
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(c.D(x, 0), t.depths[static_cast<std::size_t>(x)]) << t.name << " x " << x;
      EXPECT_EQ(c.C(x, 0), t.depths[static_cast<std::size_t>(x)] == U ? 0u : kColour) << t.name << " x " << x;
    }
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.D(x, 1), U) << t.name << ": nothing wraps onto the next row";
    EXPECT_TRUE(c.GuardsIntact()) << t.name;
  }
}

TEST(FlatSpan, EqualDepthDoesNotOverwrite) {
  IntTinyCanvas c(4, 1);
  for (int x = 0; x < 4; ++x) {
    c.D(x, 0) = 500;
    c.C(x, 0) = 0x11u;
  }
  FlatSpan(c.Canvas(), 0, 0, 500, 4, 500, kColour);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c.C(x, 0), 0x11u) << x;
  FlatSpan(c.Canvas(), 0, 0, 499, 4, 499, kColour);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(c.C(x, 0), kColour) << x;
    EXPECT_EQ(c.D(x, 0), 499) << x;
  }
}

// Draws the triangle into two bands, each on a canvas of its own, and into the whole canvas.
struct Banded {
  IntTinyCanvas whole, top, bottom;
  Banded(int w, int h, const PackedPoint (&p)[3], const std::int16_t (&z)[3]) : whole(w, h), top(w, h), bottom(w, h) {
    FlatFiller(p, kColour, z, 0, h, whole.Canvas());
    FlatFiller(p, kColour, z, 0, h / 2, top.Canvas());
    FlatFiller(p, kColour, z, h / 2, h, bottom.Canvas());
  }
};

// A triangle across the band boundary H/2 = 6 is drawn once: each pixel of the whole picture
// by exactly one band, with the same depth, and no row of the triangle is missing. Row 1 is the
// apex, where both sides meet (an empty span); rows 2..10 have pixels, row 11 is the bottom.
TEST(FlatFiller, BandBoundaryDrawnOnce) {
  const std::int16_t z[3] = {3, 20, -7};
  Banded b(12, 12, {P(2, 1), P(10, 5), P(4, 11)}, z);
  for (int y = 0; y < 12; ++y) {
    int row_pixels = 0;
    for (int x = 0; x < 12; ++x) {
      const bool in_whole = b.whole.C(x, y) == kColour;
      const bool in_top = b.top.C(x, y) == kColour, in_bottom = b.bottom.C(x, y) == kColour;
      EXPECT_FALSE(in_top && in_bottom) << x << "," << y;
      EXPECT_EQ(in_whole, in_top || in_bottom) << x << "," << y;
      EXPECT_FALSE(in_top && y >= 6) << x << "," << y;
      EXPECT_FALSE(in_bottom && y < 6) << x << "," << y;
      if (in_whole) {
        EXPECT_EQ(b.whole.D(x, y), in_top ? b.top.D(x, y) : b.bottom.D(x, y));
      }
      row_pixels += in_whole;
    }
    EXPECT_EQ(row_pixels > 0, y >= 2 && y <= 10) << "row " << y;
  }
}

// All three vertices lie outside the band of rows 4..7, yet the triangle covers it completely.
TEST(FlatFiller, LargeTriangleFillsABandItsVerticesMiss) {
  IntTinyCanvas c(12, 12);
  const std::int16_t z[3] = {0, 0, 0};
  FlatFiller({P(-50, -50), P(100, 6), P(-50, 60)}, kColour, z, 4, 8, c.Canvas());
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(c.C(x, y) == kColour, y >= 4 && y < 8) << x << "," << y;
  EXPECT_TRUE(c.GuardsIntact());
}

// A vertex above the top of the view: the visible rows are exactly those of the same triangle
// moved 20 rows down on a canvas 20 rows taller (the edge slopes do not depend on the rows cut).
TEST(FlatFiller, VertexAboveTheViewKeepsItsSlopes) {
  IntTinyCanvas cut(16, 10), full(16, 30);
  const std::int16_t z[3] = {0, 40, 80};
  FlatFiller({P(2, -9), P(15, 7), P(-3, 9)}, kColour, z, 0, 10, cut.Canvas());
  FlatFiller({P(2, 11), P(15, 27), P(-3, 29)}, kColour, z, 0, 30, full.Canvas());
  int drawn = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(cut.C(x, y), full.C(x, y + 20)) << x << "," << y;
      EXPECT_EQ(cut.D(x, y), full.D(x, y + 20)) << x << "," << y;
      drawn += cut.C(x, y) == kColour;
    }
  EXPECT_GT(drawn, 40);
}

TEST(FlatFiller, DegenerateAndSaturatedTriangles) {
  IntTinyCanvas c(8, 8);
  const std::int16_t z[3] = {0, 0, 0};
  FlatFiller({P(0, 3), P(7, 3), P(4, 3)}, kColour, z, 0, 8, c.Canvas());  // all on one row
  EXPECT_EQ(c.Art(0).find('#'), std::string::npos);
  // The widest triangle there is: every coordinate at a 16-bit extreme.
  FlatFiller({P(-32768, -32768), P(32767, 0), P(-32768, 32767)}, kColour, z, 0, 8, c.Canvas());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c.C(x, y), kColour) << x << "," << y;
  EXPECT_TRUE(c.GuardsIntact());
}

}  // namespace
}  // namespace varnel::raster
