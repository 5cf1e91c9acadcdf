// The texture spans of SpanFillerTable entries 0..3: index wrap, step rounding per entry,
// clipping with the unclipped attributes, the bump gradients and their signs, the modulation.

#include "raster/texture_spans.h"

#include <gtest/gtest.h>

#include <vector>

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
using test::ModulateReference;
using test::TestMaps;

constexpr std::int32_t kOne = 256;  // one texel (or one depth unit) with 8 fraction bits

void Draw(SpanFiller which, IntTinyCanvas& c, const TestMaps& maps, int y, int x_a, TextureAttributes a, int x_b,
          TextureAttributes b, int y_min = 0, int y_max = 1 << 20) {
  const TextureTarget target{c.Canvas(), maps.Maps(), y_min, y_max};
  TextureSpanRow row;
  row.y = y;
  row.x_a = x_a;
  row.x_b = x_b;
  row.a = a;
  row.b = b;
  row.target = &target;
  SpanFillerOf(which).texture(row);
}

TEST(ModulateTexels, EachByteIsTheProductOver256RoundedDown) {
  const std::uint32_t cases[][2] = {{0xFFFFFFFFu, 0xFFFFFFFFu},  // 255 x 255 / 256 = 254 in every byte
                                    {0xFFFFFFFFu, 0x00FF0000u}, {0x80808080u, 0x02020202u}, {0x01FF7F10u, 0xFF01FF10u},
                                    {0x12345678u, 0x9ABCDEF0u}, {0u, 0xFFFFFFFFu}};
  EXPECT_EQ(ModulateTexels(0xFFFFFFFFu, 0xFFFFFFFFu), 0xFEFEFEFEu);
  for (const auto& c : cases) {
    EXPECT_EQ(ModulateTexels(c[0], c[1]), ModulateReference(c[0], c[1])) << std::hex << c[0] << " " << c[1];
    EXPECT_EQ(ModulateTexels(c[1], c[0]), ModulateReference(c[0], c[1])) << std::hex << c[0] << " " << c[1];
  }
}

// The texture coordinates read by the plain span (entry 0, texture coded) and the double span
// (entry 3, environment white, texture coded: each byte one less). The plain span steps by
// truncating division, the double span by rounded division.
TEST(TextureSpans, TexelIndexWrapsAndEachEntryRoundsItsSteps) {
  struct Case {
    const char* name;
    std::int32_t tu_a, tv_a, tu_b, tv_b;
    int x_b;
    std::vector<std::uint32_t> plain, rounded;  // the indices read, pixel by pixel
  };
  const Case cases[] = {
      {"511 then 512 is column 0 of the next row",
       511 * kOne,
       3 * kOne,
       513 * kOne,
       3 * kOne,
       2,
       {Index(511, 3), Index(0, 4)},
       {Index(511, 3), Index(0, 4)}},
      {"past the last texel is texel 0", 511 * kOne, 511 * kOne, 513 * kOne, 511 * kOne, 2, {262143, 0}, {262143, 0}},
      {"negative coordinates floor, then wrap", -2 * kOne, 0, 0, 0, 2, {262142, 262143}, {262142, 262143}},
      {"a row above row 0 is row 511", 7 * kOne, -kOne + 1, 7 * kOne, -kOne + 1, 1, {Index(7, 511)}, {Index(7, 511)}},
      // 767 / 3 = 255.67: truncated 255 (u = 0, 0, 1), rounded 256 (u = 0, 1, 2).
      {"truncated against rounded steps", 0, 0, 767, 0, 3, {0, 0, 1}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    TestMaps maps;
    IntTinyCanvas plain(4, 1), rounded(4, 1);
    const TextureAttributes a{c.tu_a, c.tv_a, 0, 0, 0}, b{c.tu_b, c.tv_b, 0, 0, 0};
    Draw(SpanFiller::PlainTexture, plain, maps, 0, 0, a, c.x_b, b);
    maps.FillEnvironment(0xFFFFFFFFu);
    Draw(SpanFiller::DoubleTexture, rounded, maps, 0, 0, a, c.x_b, b);
    for (int x = 0; x < c.x_b; ++x) {
      EXPECT_EQ(Decode(plain.C(x, 0)), c.plain[x]) << c.name << " plain, pixel " << x;
      EXPECT_EQ(Decode(rounded.C(x, 0), 1), c.rounded[x]) << c.name << " double, pixel " << x;
    }
    EXPECT_EQ(plain.D(c.x_b, 0), 1280000) << c.name << ": the right end is exclusive";
    EXPECT_TRUE(plain.GuardsIntact() && rounded.GuardsIntact()) << c.name;
  }
}

// A span from x = -3 to 5 on a view 4 wide: t.u and e.u run 0 .. 8 texels (one per pixel), z 0
// .. 8 units, so column x shows coordinate x + 3 and depth (x + 3) x 256, as unclipped. Columns
// 4 and 5 are cut, and row 1 stays untouched. Sides in either order draw the same.
TEST(TextureSpans, ClippedEndsKeepTheUnclippedAttributes) {
  const TextureAttributes a{0, 20 * kOne, 0, 10 * kOne, 0}, b{8 * kOne, 20 * kOne, 8 * kOne, 10 * kOne, 8 * kOne};
  TestMaps maps;  // flat bumps: no gradient
  auto expected = [&](SpanFiller which, int u) -> std::uint32_t {
    switch (which) {
      case SpanFiller::PlainTexture:
        return Code(Index(u, 20));
      case SpanFiller::BumpEnvironment:  // row e.u, column e.v
        return Code(Index(10, u));
      case SpanFiller::BumpTexture:  // row e.v, column e.u, times the texture at t
        return ModulateReference(Code(Index(u, 10)), Code(Index(u, 20)));
      default:  // row e.v, column e.u
        return ModulateReference(Code(Index(u, 10)), Code(Index(u, 20)));
    }
  };
  for (const SpanFiller which :
       {SpanFiller::PlainTexture, SpanFiller::BumpEnvironment, SpanFiller::BumpTexture, SpanFiller::DoubleTexture}) {
    for (const bool reversed : {false, true}) {
      IntTinyCanvas c(4, 2);
      if (reversed)
        Draw(which, c, maps, 0, 5, b, -3, a);
      else
        Draw(which, c, maps, 0, -3, a, 5, b);
      const char* name = SpanFillerOf(which).name;
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(c.C(x, 0), expected(which, x + 3)) << name << " " << reversed << " x " << x;
        EXPECT_EQ(c.D(x, 0), (x + 3) * kOne) << name << " " << reversed << " x " << x;
        EXPECT_EQ(c.D(x, 1), 1280000) << name << ": no wrap onto row 1, x " << x;
      }
      EXPECT_TRUE(c.GuardsIntact()) << name;
    }
  }
}

// Per-pixel depth: 0 .. 1001 over two pixels. Entry 2 rounds its depth step (500.5 -> 501), the
// others truncate it (500); negative steps likewise (-501 and -500).
TEST(TextureSpans, DepthStepsTruncateExceptInTheBumpTextureSpan) {
  TestMaps maps;
  for (const int sign : {1, -1}) {
    for (const SpanFiller which :
         {SpanFiller::PlainTexture, SpanFiller::BumpEnvironment, SpanFiller::BumpTexture, SpanFiller::DoubleTexture}) {
      IntTinyCanvas c(2, 1);
      Draw(which, c, maps, 0, 0, {0, 0, 0, 0, 0}, 2, {0, 0, 0, 0, sign * 1001});
      EXPECT_EQ(c.D(0, 0), 0);
      EXPECT_EQ(c.D(1, 0), sign * (which == SpanFiller::BumpTexture ? 501 : 500)) << SpanFillerOf(which).name;
    }
  }
}

// A pixel whose depth equals the stored one keeps its colour; one unit nearer is drawn. Rows
// outside y_min .. y_max - 1 and rows off the canvas draw nothing.
TEST(TextureSpans, EqualDepthAndOtherRowsAreNotDrawn) {
  TestMaps maps;
  for (const SpanFiller which :
       {SpanFiller::PlainTexture, SpanFiller::BumpEnvironment, SpanFiller::BumpTexture, SpanFiller::DoubleTexture}) {
    const char* name = SpanFillerOf(which).name;
    IntTinyCanvas c(3, 3);
    for (int x = 0; x < 3; ++x) c.D(x, 0) = 512;
    Draw(which, c, maps, 0, 0, {0, 0, 0, 0, 512}, 3, {0, 0, 0, 0, 512});
    for (int x = 0; x < 3; ++x) EXPECT_EQ(c.C(x, 0), 0u) << name << " " << x;
    Draw(which, c, maps, 0, 0, {0, 0, 0, 0, 511}, 3, {0, 0, 0, 0, 511});
    for (int x = 0; x < 3; ++x) EXPECT_NE(c.C(x, 0), 0u) << name << " " << x;
    Draw(which, c, maps, 2, 0, {}, 3, {}, 0, 2);  // row 2 is outside rows 0..1
    Draw(which, c, maps, 3, 0, {}, 3, {}, 0, 4);  // row 3 is off the canvas
    Draw(which, c, maps, -1, 0, {}, 3, {});
    Draw(which, c, maps, 1, 2, {}, 2, {});   // x_a = x_b
    Draw(which, c, maps, 1, 3, {}, 9, {});   // entirely right of the view
    Draw(which, c, maps, 1, -5, {}, 0, {});  // entirely left of it
    for (int y = 1; y < 3; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(c.D(x, y), 1280000) << name << " " << x << "," << y;
    EXPECT_TRUE(c.GuardsIntact()) << name;
  }
}

// The bump spans at one pixel: t = (100, 200) or (0, 0), e = (300, 40), heights 100 except one
// neighbour of p raised by 10. Mode 4 looks up row e.u + g_v, column e.v + g_h with
// g_h = B(p - 1) - B(p + 1), g_v = B(p - 512) - B(p + 512); mode 8 row e.v + g_h, column e.u + g_v
// with the opposite signs, times the texture texel p.
TEST(TextureSpans, BumpGradientsAndTheirSigns) {
  struct Case {
    const char* name;
    int tu, tv;
    std::uint32_t raised;  // the index of the raised height (none: kTexels)
    int mode4_row, mode4_column, mode8_row, mode8_column;
  };
  const std::uint32_t p = Index(100, 200);
  const Case cases[] = {
      {"flat", 100, 200, mesh::kTexels, 300, 40, 40, 300},
      {"p itself raised: no slope", 100, 200, p, 300, 40, 40, 300},
      {"left neighbour", 100, 200, p - 1, 300, 50, 30, 300},
      {"right neighbour", 100, 200, p + 1, 300, 30, 50, 300},
      {"neighbour above", 100, 200, p - 512, 310, 40, 40, 290},
      {"neighbour below", 100, 200, p + 512, 290, 40, 40, 310},
      {"left of texel 0 is texel 262143", 0, 0, 262143, 300, 50, 30, 300},
      {"above texel 0 is row 511", 0, 0, Index(0, 511), 310, 40, 40, 290},
  };
  for (const Case& c : cases) {
    TestMaps maps;
    if (c.raised < mesh::kTexels) maps.bumps[c.raised] = 110;
    const TextureAttributes at{c.tu * kOne, c.tv * kOne, 300 * kOne, 40 * kOne, 0};
    IntTinyCanvas four(1, 1), eight(1, 1);
    Draw(SpanFiller::BumpEnvironment, four, maps, 0, 0, at, 1, at);
    Draw(SpanFiller::BumpTexture, eight, maps, 0, 0, at, 1, at);
    EXPECT_EQ(four.C(0, 0), Code(Index(c.mode4_column, c.mode4_row))) << c.name;
    const std::uint32_t t = Code(Index(c.tu, c.tv));
    EXPECT_EQ(eight.C(0, 0), ModulateReference(Code(Index(c.mode8_column, c.mode8_row)), t)) << c.name;
  }
}

// A white EnvironmentMap leaves the texture one step darker: 255 x 255 / 256 = 254.
TEST(TextureSpans, WhiteEnvironmentShowsTheTextureOneStepDarker) {
  TestMaps maps;
  maps.FillEnvironment(0xFFFFFFFFu);
  const std::uint32_t texels[] = {0xFFFFFFFFu, 0x00FF0000u, 0x01020304u};
  const std::uint32_t shown[] = {0xFEFEFEFEu, 0x00FE0000u, 0x00010203u};
  for (int i = 0; i < 3; ++i) maps.texture[Index(i, 0)] = texels[i];
  IntTinyCanvas c(3, 1);
  Draw(SpanFiller::DoubleTexture, c, maps, 0, 0, {0, 0, 0, 0, 0}, 3, {3 * kOne, 0, 0, 0, 0});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.C(i, 0), shown[i]) << i;
}

}  // namespace
}  // namespace varnel::raster
