// The Gouraud texture filler of mode 6: exact lanes and texels on a tiny triangle, clamped
// colour lanes, index wrap, clipping, equal depth, band boundaries, a vertex above the view.

#include <gtest/gtest.h>

#include <cstdlib>

#include "raster/gouraud_texture_filler.h"
#include "raster/texture_test_maps.h"
#include "raster/tiny_canvas.h"

namespace varnel::raster {
namespace {

using test::Code;
using test::Decode;
using test::Index;
using test::IntTinyCanvas;
using test::P;
using test::TestMaps;

constexpr std::int32_t kOne = 256;

// (0,0) blue 0 -- (4,0) blue 200
//   |          /
// (0,4) blue 0
// With a white texture each pixel is the blue lane's integer part c times 255 / 256. Side B runs
// from (4,0) to (0,4), blue 200 x 256 stepped by -12800 per row: 200, 150, 100, 50 at the right
// ends, and every span steps by exactly 12800 (50 a pixel): rows 0 50 100 150, 0 50 100, 0 50,
// 0. Times 255 / 256: 50 -> 49, 100 -> 99, 150 -> 149.
TEST(GouraudTextureFiller, ExactLanesOnATinyTriangle) {
  TestMaps maps;
  maps.FillTexture(0xFFFFFFFFu);
  IntTinyCanvas c(6, 6);
  const GouraudTextureVertex v[3] = {{0, 0, 0, 10, 0, 0}, {200, 0, 0, 10, 0, 0}, {0, 0, 0, 10, 0, 0}};
  GouraudTextureFiller({P(0, 0), P(4, 0), P(0, 4)}, v, 0, 6, maps.texture.data(), c.Canvas());
  const std::int32_t expected[4][4] = {{0, 49, 99, 149}, {0, 49, 99, -1}, {0, 49, -1, -1}, {0, -1, -1, -1}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const std::int32_t want = (y < 4 && x < 4) ? expected[y][x] : -1;
      if (want < 0) {
        EXPECT_EQ(c.D(x, y), 1280000) << x << "," << y;
      } else {
        EXPECT_EQ(c.C(x, y), static_cast<std::uint32_t>(want)) << x << "," << y;  // green, red, top byte 0
        EXPECT_EQ(c.D(x, y), 10 * kOne) << x << "," << y;
      }
    }
  EXPECT_TRUE(c.GuardsIntact());
}

// The same triangle with t = the vertex position and colour 255 (each coded byte one less): t
// walks the lanes as the colours do, one texel a row and a pixel, so every pixel reads its own
// texel (x, y).
TEST(GouraudTextureFiller, TextureCoordinatesFollowTheLanes) {
  TestMaps maps;
  IntTinyCanvas c(6, 6);
  const GouraudTextureVertex v[3] = {{255, 255, 255, 0, 0, 0}, {255, 255, 255, 0, 4, 0}, {255, 255, 255, 0, 0, 4}};
  GouraudTextureFiller({P(0, 0), P(4, 0), P(0, 4)}, v, 0, 6, maps.texture.data(), c.Canvas());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4 - y; ++x) EXPECT_EQ(Decode(c.C(x, y), 1), Index(x, y)) << x << "," << y;
}

// A face 790 pixels wide with t.u = x at its vertices and t.v = 7: every pixel reads a texel
// within one of column x (the index is linear in u, so its distance is the texel distance). A
// 15-bit reciprocal (trunc(32768 / 790) = 41 for 41.48) would be 9 texels off at the far end.
TEST(GouraudTextureFiller, LongSpansStayWithinOneTexel) {
  TestMaps maps;
  IntTinyCanvas c(800, 4);
  const GouraudTextureVertex v[3] = {{255, 255, 255, 0, 0, 7}, {255, 255, 255, 0, 790, 7}, {255, 255, 255, 0, 0, 7}};
  GouraudTextureFiller({P(0, 0), P(790, 0), P(0, 3)}, v, 0, 4, maps.texture.data(), c.Canvas());
  int drawn = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 800; ++x) {
      if (c.D(x, y) == 1280000) continue;
      ++drawn;
      const int distance = static_cast<int>(Decode(c.C(x, y), 1)) - static_cast<int>(Index(x, 7));
      EXPECT_LE(std::abs(distance), 1) << x << "," << y;
    }
  EXPECT_GT(drawn, 790);
}

// Colour lanes are clamped to 0..255 before the multiplication: 300 gives 255 (times 255 / 256
// = 254), -5 gives 0, and a lane that steps just below 0 (blue from 1 to 0 over 100 pixels, step
// -3) is written 0, never wrapped to 255.
TEST(GouraudTextureSpan, ColourLanesAreClamped) {
  TestMaps maps;
  maps.FillTexture(0xFFFFFFFFu);
  IntTinyCanvas c(100, 2);
  GouraudTextureSpan(c.Canvas(), 0, maps.texture.data(), {0, 300 * kOne, -5 * kOne, 128 * kOne, 0, 0, 0},
                     {4, 300 * kOne, -5 * kOne, 128 * kOne, 0, 0, 0});
  for (int x = 0; x < 4; ++x) EXPECT_EQ(c.C(x, 0), 0x007F00FEu) << x;
  GouraudTextureSpan(c.Canvas(), 1, maps.texture.data(), {0, kOne, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0, 0});
  for (int x = 0; x < 100; ++x) EXPECT_EQ(c.C(x, 1), 0u) << x;
}

// A span from x = -3 to 5 on a view 4 wide, t.u 0 .. 8 texels at row 3 and depth 0 .. 2048:
// r = 4096, both steps exactly 256, so column x reads column x + 3 with depth (x + 3) x 256 as
// the unclipped span would; the right end stops at column 3 without wrapping onto row 1. And
// 511 then 512 reads column 0 of the next row.
TEST(GouraudTextureSpan, ClippingAndIndexWrap) {
  TestMaps maps;
  IntTinyCanvas c(4, 2);
  GouraudTextureSpan(c.Canvas(), 0, maps.texture.data(), {-3, 255 * kOne, 255 * kOne, 255 * kOne, 0, 0, 3 * kOne},
                     {5, 255 * kOne, 255 * kOne, 255 * kOne, 2048, 8 * kOne, 3 * kOne});
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Decode(c.C(x, 0), 1), Index(x + 3, 3)) << x;
    EXPECT_EQ(c.D(x, 0), (x + 3) * kOne) << x;
    EXPECT_EQ(c.D(x, 1), 1280000) << "no wrap onto row 1, x " << x;
  }
  GouraudTextureSpan(c.Canvas(), 1, maps.texture.data(),
                     {0, 255 * kOne, 255 * kOne, 255 * kOne, 0, 511 * kOne, 3 * kOne},
                     {2, 255 * kOne, 255 * kOne, 255 * kOne, 0, 513 * kOne, 3 * kOne});
  EXPECT_EQ(Decode(c.C(0, 1), 1), Index(511, 3));
  EXPECT_EQ(Decode(c.C(1, 1), 1), Index(0, 4));
  EXPECT_TRUE(c.GuardsIntact());
}

TEST(GouraudTextureSpan, EqualDepthDoesNotOverwrite) {
  TestMaps maps;
  maps.FillTexture(0xFFFFFFFFu);
  IntTinyCanvas c(3, 1);
  for (int x = 0; x < 3; ++x) c.D(x, 0) = 512;
  GouraudTextureSpan(c.Canvas(), 0, maps.texture.data(), {0, 9 * kOne, 9 * kOne, 9 * kOne, 512, 0, 0},
                     {3, 9 * kOne, 9 * kOne, 9 * kOne, 512, 0, 0});
  for (int x = 0; x < 3; ++x) EXPECT_EQ(c.C(x, 0), 0u) << x;
  GouraudTextureSpan(c.Canvas(), 0, maps.texture.data(), {0, 9 * kOne, 9 * kOne, 9 * kOne, 511, 0, 0},
                     {3, 9 * kOne, 9 * kOne, 9 * kOne, 511, 0, 0});
  for (int x = 0; x < 3; ++x) EXPECT_EQ(c.C(x, 0), 0x080808u) << x;  // 9 x 255 / 256 = 8
}

// Two bands draw exactly the whole triangle's pixels, each row once; and the triangle with a
// vertex 40 rows above a 10 x 10 view shows what it shows moved 40 rows down a taller canvas.
TEST(GouraudTextureFiller, BandsAndAVertexAboveTheView) {
  TestMaps maps;
  const GouraudTextureVertex v[3] = {{10, 20, 30, 3, 5, 9}, {200, 100, 0, 40, 300, 20}, {0, 255, 90, -5, 40, 500}};
  const PackedPoint points[3] = {P(2, 1), P(10, 5), P(4, 11)};
  IntTinyCanvas whole(12, 12), top(12, 12), bottom(12, 12);
  GouraudTextureFiller(points, v, 0, 12, maps.texture.data(), whole.Canvas());
  GouraudTextureFiller(points, v, 0, 6, maps.texture.data(), top.Canvas());
  GouraudTextureFiller(points, v, 6, 12, maps.texture.data(), bottom.Canvas());
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      IntTinyCanvas& band = y < 6 ? top : bottom;
      IntTinyCanvas& other = y < 6 ? bottom : top;
      EXPECT_EQ(band.D(x, y), whole.D(x, y)) << x << "," << y;
      EXPECT_EQ(band.C(x, y), whole.C(x, y)) << x << "," << y;
      EXPECT_EQ(other.D(x, y), 1280000) << x << "," << y;
    }
  EXPECT_NE(whole.D(5, 6), 1280000);
  EXPECT_NE(whole.D(5, 5), 1280000);

  IntTinyCanvas view(10, 10), canvas(20, 60);
  GouraudTextureFiller({P(2, -40), P(14, 5), P(-4, 9)}, v, 0, 10, maps.texture.data(), view.Canvas());
  GouraudTextureFiller({P(7, 0), P(19, 45), P(1, 49)}, v, 0, 60, maps.texture.data(), canvas.Canvas());
  int drawn = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(view.C(x, y), canvas.C(x + 5, y + 40)) << x << "," << y;
      EXPECT_EQ(view.D(x, y), canvas.D(x + 5, y + 40)) << x << "," << y;
      drawn += view.D(x, y) != 1280000;
    }
  EXPECT_GT(drawn, 40);
  EXPECT_TRUE(view.GuardsIntact());
}

}  // namespace
}  // namespace varnel::raster
