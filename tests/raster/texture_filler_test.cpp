// The texture set-up: exact coordinates on a tiny triangle, coordinates within one texel of the
// affine map, band boundaries, vertices above and left of the view, saturated far vertices.

#include "raster/texture_filler.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "pixel/span_filler_table.h"
#include "raster/texture_test_maps.h"
#include "raster/tiny_canvas.h"

namespace varnel::raster {
namespace {

using pixel::SpanFiller;
using pixel::SpanFillerOf;
using test::Code;
using test::Decode;
using test::Index;
using test::IntTinyCanvas;
using test::P;
using test::TestMaps;

const TextureSpan kPlain = SpanFillerOf(SpanFiller::PlainTexture).texture;

// (0,0) t (0,0) -- (4,0) t (4,0)
//   |            /
// (0,4) t (0,4)
// Side A runs down x = 0, side B from (4,0) to (0,4), both stepping t by exactly one texel per
// row, and each span steps t.u by one texel per pixel: every pixel reads its own texel (x, y).
// Rows 0..3 are 4, 3, 2, 1 pixels long; row 4 is the bottom vertex's and is not drawn.
TEST(TextureSetUp, ExactTexelsOnATinyTriangle) {
  TestMaps maps;
  IntTinyCanvas c(6, 6);
  const TextureVertex v[3] = {{0, 0, 0, 0, 10}, {4, 0, 0, 0, 10}, {0, 4, 0, 0, 10}};
  TextureSetUp({P(0, 0), P(4, 0), P(0, 4)}, v, 0, 6, c.Canvas(), maps.Maps(), kPlain);
  EXPECT_EQ(c.Art(0), test::kTinyTriangleArt);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4 - y; ++x) {
      EXPECT_EQ(c.C(x, y), Code(Index(x, y))) << x << "," << y;
      EXPECT_EQ(c.D(x, y), 10 * 256) << x << "," << y;
    }
  EXPECT_TRUE(c.GuardsIntact());
}

// With t.u = x + 100 and t.v = 2 y + 7 at the vertices, every pixel the set-up draws reads a
// texel within one of that affine map at the pixel, whatever the triangle's shape or clipping.
TEST(TextureSetUp, CoordinatesWithinOneTexelOfTheAffineMap) {
  const PackedPoint triangles[][3] = {{P(1, 1), P(13, 3), P(5, 11)},
                                      {P(12, 0), P(0, 5), P(14, 13)},
                                      {P(3, -20), P(15, 9), P(-6, 12)},
                                      {P(0, 0), P(15, 1), P(1, 15)},
                                      {P(-40, 2), P(30, 7), P(8, 14)}};
  TestMaps maps;
  for (const auto& t : triangles) {
    IntTinyCanvas c(16, 16);
    TextureVertex v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = {static_cast<std::int16_t>(t[k].x + 100), static_cast<std::int16_t>(2 * t[k].y + 7), 0, 0, 3};
    TextureSetUp(t, v, 0, 16, c.Canvas(), maps.Maps(), kPlain);
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (c.D(x, y) == 1280000) continue;
        ++drawn;
        const std::uint32_t i = Decode(c.C(x, y));
        const int u = static_cast<int>(i % 512), row = static_cast<int>(i / 512);
        EXPECT_LE(std::abs(u - (x + 100)), 1) << t[0].x << "," << t[0].y << " pixel " << x << "," << y;
        EXPECT_LE(std::abs(row - (2 * y + 7)), 1) << t[0].x << "," << t[0].y << " pixel " << x << "," << y;
      }
    EXPECT_GT(drawn, 20) << t[0].x << "," << t[0].y;
    EXPECT_TRUE(c.GuardsIntact());
  }
}

// A triangle crossing row 6 drawn by two bands, rows 0..5 and 6..11: each pixel of the whole
// triangle is drawn by exactly one band, with the same colour and depth.
TEST(TextureSetUp, BandBoundaryDrawnOnce) {
  TestMaps maps;
  const PackedPoint points[3] = {P(2, 1), P(10, 5), P(4, 11)};
  const TextureVertex v[3] = {{10, 20, 30, 40, 3}, {200, 100, 0, 9, 40}, {0, 255, 90, 500, -5}};
  for (const SpanFiller which : {SpanFiller::PlainTexture, SpanFiller::BumpTexture}) {
    IntTinyCanvas whole(12, 12), top(12, 12), bottom(12, 12);
    const TextureSpan span = SpanFillerOf(which).texture;
    TextureSetUp(points, v, 0, 12, whole.Canvas(), maps.Maps(), span);
    TextureSetUp(points, v, 0, 6, top.Canvas(), maps.Maps(), span);
    TextureSetUp(points, v, 6, 12, bottom.Canvas(), maps.Maps(), span);
    for (int y = 0; y < 12; ++y) {
      int row_pixels = 0;
      for (int x = 0; x < 12; ++x) {
        const bool in_whole = whole.D(x, y) != 1280000;
        const bool in_top = top.D(x, y) != 1280000, in_bottom = bottom.D(x, y) != 1280000;
        EXPECT_FALSE(in_top && in_bottom) << x << "," << y;
        EXPECT_EQ(in_top, in_whole && y < 6) << x << "," << y;
        EXPECT_EQ(in_bottom, in_whole && y >= 6) << x << "," << y;
        if (in_whole) {
          IntTinyCanvas& band = in_top ? top : bottom;
          EXPECT_EQ(whole.C(x, y), band.C(x, y)) << x << "," << y;
          EXPECT_EQ(whole.D(x, y), band.D(x, y)) << x << "," << y;
        }
        row_pixels += in_whole;
      }
      EXPECT_EQ(row_pixels > 0, y >= 2 && y <= 10) << "row " << y;
    }
  }
}

// The same triangle on a 10 x 10 view, with one vertex 40 rows above it and one left of it, and
// moved by (5, 40) on a 20 x 60 canvas where nothing is clipped: the view shows exactly the
// canvas's pixels at (x + 5, y + 40). Rows above the view are skipped by multiplication rather
// than stepped, and the left clip advances the attributes by the clipped steps, so both give
// what stepping from the vertices gives; the right clip stops at column 9 of each row.
TEST(TextureSetUp, VerticesAboveAndLeftOfTheViewGiveTheUnclippedPixels) {
  TestMaps maps;
  const TextureVertex v[3] = {{3, 7, 100, 5, 20}, {300, 60, 7, 400, 90}, {-20, 500, 250, 260, -50}};
  for (const SpanFiller which :
       {SpanFiller::PlainTexture, SpanFiller::BumpEnvironment, SpanFiller::BumpTexture, SpanFiller::DoubleTexture}) {
    const TextureSpan span = SpanFillerOf(which).texture;
    IntTinyCanvas view(10, 10), canvas(20, 60);
    TextureSetUp({P(2, -40), P(14, 5), P(-4, 9)}, v, 0, 10, view.Canvas(), maps.Maps(), span);
    TextureSetUp({P(7, 0), P(19, 45), P(1, 49)}, v, 0, 60, canvas.Canvas(), maps.Maps(), span);
    int drawn = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(view.C(x, y), canvas.C(x + 5, y + 40)) << SpanFillerOf(which).name << " " << x << "," << y;
        EXPECT_EQ(view.D(x, y), canvas.D(x + 5, y + 40)) << SpanFillerOf(which).name << " " << x << "," << y;
        drawn += view.D(x, y) != 1280000;
      }
    EXPECT_GT(drawn, 40) << SpanFillerOf(which).name;
    EXPECT_TRUE(view.GuardsIntact());
  }
}

// Vertices saturated to -32768 and 32767: the long edge from (-32768, 0) to (32767, 8) keeps
// its true slope of 8191.875 per row (a difference of 65535, not wrapped to 16 bits), so it
// crosses column 0 at row 4: rows 0..4 are covered wall to wall and rows 5..7 not at all. Along
// row 0, t.u runs -32768 .. 16 over the same columns, so pixel x reads column x.
TEST(TextureSetUp, SaturatedFarVerticesKeepTheirSlopes) {
  TestMaps maps;
  IntTinyCanvas c(16, 10);
  const TextureVertex v[3] = {{-32768, 0, 0, 0, 1}, {16, 0, 0, 0, 1}, {32767, 0, 0, 0, 1}};
  TextureSetUp({P(-32768, 0), P(16, 0), P(32767, 8)}, v, 0, 10, c.Canvas(), maps.Maps(), kPlain);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(c.D(x, y) != 1280000, y <= 4) << x << "," << y;
  for (int x = 0; x < 16; ++x) EXPECT_EQ(c.C(x, 0), Code(Index(x, 0))) << x;
  EXPECT_TRUE(c.GuardsIntact());
}

// A span that is not one of the table's own goes through its row contract; wrapping an entry
// that way draws exactly what the set-up draws with the entry itself, row for row.
void WrappedBumpTexture(const TextureSpanRow& row) { SpanFillerOf(SpanFiller::BumpTexture).texture(row); }

TEST(TextureSetUp, AnySpanThroughItsRowDrawsAsTheTableEntry) {
  TestMaps maps;
  maps.bumps[Index(30, 40)] = 7;
  const TextureVertex v[3] = {{3, 7, 100, 5, 20}, {60, 60, 7, 400, 90}, {-20, 50, 250, 260, -50}};
  const PackedPoint points[3] = {P(2, -3), P(14, 5), P(-4, 11)};
  IntTinyCanvas direct(12, 12), wrapped(12, 12);
  TextureSetUp(points, v, 0, 12, direct.Canvas(), maps.Maps(), SpanFillerOf(SpanFiller::BumpTexture).texture);
  TextureSetUp(points, v, 0, 12, wrapped.Canvas(), maps.Maps(), WrappedBumpTexture);
  EXPECT_EQ(wrapped.color, direct.color);
  EXPECT_EQ(wrapped.depth, direct.depth);
  int drawn = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) drawn += direct.D(x, y) != 1280000;
  EXPECT_GT(drawn, 30);
}

TEST(TextureSetUp, DegenerateTrianglesAndNoSpanDrawNothing) {
  TestMaps maps;
  IntTinyCanvas c(8, 8);
  const TextureVertex v[3] = {};
  TextureSetUp({P(0, 3), P(7, 3), P(3, 3)}, v, 0, 8, c.Canvas(), maps.Maps(), kPlain);  // one row
  TextureSetUp({P(0, 0), P(7, 0), P(3, 7)}, v, 0, 8, c.Canvas(), maps.Maps(), nullptr);
  TextureSetUp({P(0, 0), P(7, 0), P(3, 7)}, v, 5, 5, c.Canvas(), maps.Maps(), kPlain);  // no rows
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(c.C(x, y), 0u) << x << "," << y;
      EXPECT_EQ(c.D(x, y), 1280000) << x << "," << y;
    }
}

}  // namespace
}  // namespace varnel::raster
