// Fur: the FurLayers' bytes and the generator's state after them, and the FurSpan: the surface's
// light, strands hidden behind a surface, strands stacked for a face seen head on, the margin
// kept from the quarter's border, the fur texel's clamps, and the SSE4.1 span drawing the same
// bytes as the scalar reference. Every span test runs on both variants.

#include "pixel/fur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pixel/fur_span.h"
#include "pixel/pixel_planes.h"

namespace varnel::pixel {
namespace {

using test::End;
using test::kFar;
using test::OneLight;

// One generator step, written out: add 0x9248, rotate right by 3 within 16 bits.
std::uint16_t Step(std::uint16_t s) {
  s = static_cast<std::uint16_t>(s + 0x9248u);
  return static_cast<std::uint16_t>((s >> 3) | (s << 13));
}

// Every layer replays the sequence from 0x83A4, scaled by its range width (L - 4) mod 65536:
// byte i of layer L is the low byte of (width x s_i) >> 16. The first state is 0x82BD, so
// layer 0 starts with 0xBA (65532 x 0x82BD = 0x82BAF50C... its upper half 0x82BA), layer 6
// with 1, layer 7 with 1, layer 8 with 2. Layers 4 and 5 are all 0; 6, 7, 8 stay below 2, 3, 4.
TEST(MakeFurLayers, EveryLayerReplaysTheSameSequenceScaled) {
  std::vector<std::uint8_t> layers(kFurLayerCount * kFurLayerBytes + 16, 0xEE);
  math::Rng16 rng{1234};
  MakeFurLayers({layers.data(), kFurLayerCount * kFurLayerBytes}, rng);
  auto at = [&](int layer, std::size_t i) { return layers[static_cast<std::size_t>(layer) * kFurLayerBytes + i]; };
  EXPECT_EQ(at(0, 0), 0xBA);
  EXPECT_EQ(at(6, 0), 1);
  EXPECT_EQ(at(7, 0), 1);
  EXPECT_EQ(at(8, 0), 2);
  std::uint16_t s = 0x83A4;
  int zeros[4] = {0, 0, 0, 0};
  std::size_t mismatches = 0, out_of_range = 0;
  for (std::size_t i = 0; i < kFurLayerBytes; ++i) {
    s = Step(s);
    for (int layer = 0; layer < kFurLayerCount; ++layer) {
      const std::uint32_t width = static_cast<std::uint32_t>(layer - 4) & 0xFFFFu;
      mismatches += at(layer, i) != static_cast<std::uint8_t>((width * s) >> 16);
    }
    for (int layer = 0; layer < 4; ++layer) zeros[layer] += at(layer, i) == 0;
    out_of_range += at(4, i) != 0 || at(5, i) != 0 || at(6, i) >= 2 || at(7, i) >= 3 || at(8, i) >= 4;
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(out_of_range, 0u);
  // Nearly uniform: zero about once in 256 (1024 expected per layer).
  for (int layer = 0; layer < 4; ++layer) EXPECT_NEAR(zeros[layer], 1024, 200) << layer;
  EXPECT_EQ(rng.state, s) << "the state after the last layer's last byte";
  for (std::size_t i = kFurLayerCount * kFurLayerBytes; i < layers.size(); ++i) EXPECT_EQ(layers[i], 0xEE);
}

// Whatever the seed before, the layers and the generator's state after them are the same.
TEST(MakeFurLayers, LeavesTheSameStateInEveryRun) {
  std::vector<std::uint8_t> a(kFurLayerCount * kFurLayerBytes), b(a.size());
  math::Rng16 ra{7}, rb{0xFFFF};
  MakeFurLayers(a, ra);
  MakeFurLayers(b, rb);
  EXPECT_EQ(ra.state, rb.state);
  EXPECT_TRUE(a == b);
}

enum class Variant { Scalar, Sse41 };

// The fur planes of a width x height view: colour and depth between guard words, layers that
// the test fills, one light.
struct FurPlanes {
  FurPlanes(int w, int h) : width(w), height(h), color(N(), 0xFFFFFFFFu), depth(N(), kFar) {}
  std::size_t N() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
  std::size_t P(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x; }
  FurTarget Target(raster::RasterRegion region = {}) {
    if (region == raster::RasterRegion{})
      region = {0, static_cast<std::int16_t>(height), 0, static_cast<std::int16_t>(width)};
    return {region, width, color.data(), depth.data(), layers.data(), lights.data()};
  }
  // Strand point k drawn (with colour k x 32) wherever layer k - 1 has a byte.
  void EveryStrandEverywhere() {
    for (int k = 1; k <= kStrandPoints; ++k)
      std::fill_n(layers.begin() + static_cast<std::ptrdiff_t>((k - 1) * kFurLayerBytes), kFurLayerBytes,
                  static_cast<std::uint8_t>(k));
  }
  void OnlyFirstStrand() { std::fill_n(layers.begin(), kFurLayerBytes, std::uint8_t{1}); }

  int width, height;
  test::GuardedPlane<std::uint32_t> color;
  test::GuardedPlane<float> depth;
  std::vector<std::uint8_t> layers = std::vector<std::uint8_t>(kFurLayerCount * kFurLayerBytes, 0);
  std::array<procedural::PixelLight, 3> lights = OneLight({40, 80, 120, 0}, {90, 90, 90, 90}, {200, 100, 50, 0});
};

FurSpanRow FurRow(int y, int x_a, PixelEnd a, int x_b, PixelEnd b, const FurTarget& t) {
  FurSpanRow r;
  r.x_a = x_a;
  r.x_b = x_b;
  r.y = y;
  r.a = a;
  r.b = b;
  r.target = &t;
  return r;
}

class FurSpans : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    if (GetParam() == Variant::Sse41 && !test::HasSse41()) GTEST_SKIP() << "no SSE4.1 here";
  }
  // One pixel (x, y) with normal n, depth z and fur coordinates (u, v).
  void Pixel(const FurTarget& t, int x, int y, math::Vec4 n, float z, float u = 0, float v = 0) const {
    (GetParam() == Variant::Sse41 ? FurSpan
                                  : scalar::FurSpan)(FurRow(y, x, End(n, u, v, z), x + 1, End(n, u, v, z), t));
  }
};

// The surface is lit by d D + d^8 S without an ambient term and without clamping d: toward the
// light (d = 1) (240, 180, 170); away from it (d = -1) (-40 + 200, -80 + 100, -120 + 50) =
// (160, 20, 0). Without strands only the pixel itself changes, and its depth becomes z.
TEST_P(FurSpans, SurfaceLightHasNoAmbientAndDIsNotClamped) {
  FurPlanes planes(4, 4);
  const FurTarget t = planes.Target();
  Pixel(t, 1, 1, {0, 0, -5, 0}, 7);
  Pixel(t, 2, 1, {0, 0, 0.5f, 0}, 8);
  EXPECT_EQ(planes.color[planes.P(1, 1)], 0x00AAB4F0u);
  EXPECT_EQ(planes.color[planes.P(2, 1)], 0x000014A0u);
  EXPECT_EQ(planes.depth[planes.P(1, 1)], 7.0f);
  EXPECT_EQ(planes.depth[planes.P(2, 1)], 8.0f);
  int changed = 0;
  for (std::size_t p = 0; p < planes.N(); ++p) changed += planes.color[p] != 0xFFFFFFFFu;
  EXPECT_EQ(changed, 2);
}

// A surface pixel behind what is already there (its depth not smaller, equal included) is not
// drawn and grows no strands; in front, its strands (along +x, at x + 4 and x + 8, depth z as
// n.z = 0) are drawn only where they are nearer than what is stored: behind a nearer surface
// not, nor at an equal depth; in front of a farther one they take its colour and depth. Strand
// points 1..3 land at x + 4, x + 8, x + 12; the fourth, at x + 16, is past the border.
TEST_P(FurSpans, StrandsHiddenBehindASurface) {
  for (float stored : {5.0f, 4.0f}) {
    FurPlanes planes(16, 8);
    planes.EveryStrandEverywhere();
    const FurTarget t = planes.Target();
    planes.depth[planes.P(2, 4)] = stored;
    Pixel(t, 2, 4, {1, 0, 0, 0}, 5);
    for (std::size_t p = 0; p < planes.N(); ++p)
      EXPECT_EQ(planes.color[p], 0xFFFFFFFFu) << "stored " << stored << " p " << p;
    EXPECT_EQ(planes.depth[planes.P(2, 4)], stored);
  }
  FurPlanes planes(16, 8);
  planes.EveryStrandEverywhere();
  const FurTarget t = planes.Target();
  planes.depth[planes.P(6, 4)] = 4.0f;   // nearer than the strand at x + 4
  planes.depth[planes.P(10, 4)] = 6.0f;  // farther than the strand at x + 8
  planes.depth[planes.P(14, 4)] = 5.0f;  // as far as the strand at x + 12
  Pixel(t, 2, 4, {1, 0, 0, 0}, 5);
  EXPECT_EQ(planes.color[planes.P(2, 4)], 0u) << "the surface, lit edge on";
  EXPECT_EQ(planes.color[planes.P(6, 4)], 0xFFFFFFFFu);
  EXPECT_EQ(planes.depth[planes.P(6, 4)], 4.0f);
  EXPECT_EQ(planes.color[planes.P(10, 4)], 2u * kStrandColourScale);
  EXPECT_EQ(planes.depth[planes.P(10, 4)], 5.0f);
  EXPECT_EQ(planes.color[planes.P(14, 4)], 0xFFFFFFFFu);
  int changed = 0;
  for (std::size_t p = 0; p < planes.N(); ++p) changed += planes.color[p] != 0xFFFFFFFFu;
  EXPECT_EQ(changed, 2);
}

// Seen head on (n.x = n.y = 0) every strand point lands on the pixel itself: facing the viewer
// (n.z = -1) each point is 4 nearer than the one before and overwrites it, so the seventh shows
// (colour 7 x 32, depth z - 28); facing away (n.z = +1) every point lies behind the surface and
// none is drawn. With layers 4 and 5 empty, as the start-up layers have them, points 5 and 6
// are missing from the stack but the seventh still lands last.
TEST_P(FurSpans, StrandsStackOnAFaceSeenHeadOn) {
  struct Case {
    const char* name;
    math::Vec4 n;
    bool empty_4_and_5;
    std::uint32_t colour;
    float depth;
  };
  const Case cases[] = {
      {"toward the viewer", {0, 0, -2, 0}, false, 7 * kStrandColourScale, 100 - 28},
      {"layers 4 and 5 empty", {0, 0, -2, 0}, true, 7 * kStrandColourScale, 100 - 28},
      {"away from the viewer", {0, 0, 3, 0}, false, 0x000014A0u, 100},
  };
  for (const Case& c : cases) {
    FurPlanes planes(8, 8);
    planes.EveryStrandEverywhere();
    if (c.empty_4_and_5) std::fill_n(planes.layers.begin() + 4 * kFurLayerBytes, 2 * kFurLayerBytes, std::uint8_t{0});
    const FurTarget t = planes.Target();
    Pixel(t, 4, 4, c.n, 100);
    EXPECT_EQ(planes.color[planes.P(4, 4)], c.colour) << c.name;
    EXPECT_EQ(planes.depth[planes.P(4, 4)], c.depth) << c.name;
    int changed = 0;
    for (std::size_t p = 0; p < planes.N(); ++p) changed += planes.color[p] != 0xFFFFFFFFu;
    EXPECT_EQ(changed, 1) << c.name;
  }
}

// Strand points keep 2 pixels inside the quarter: x_min + 2 < px <= x_max - 2, the same in y.
// The quarter is columns and rows 8..15 of a 24 x 24 view; only the first strand point (4
// pixels out along the unit normal) exists. Nothing outside the quarter is ever written.
TEST_P(FurSpans, StrandsKeepTwoPixelsFromTheQuarterBorder) {
  struct Case {
    int x, y;
    math::Vec4 n;
    bool drawn;  // the point at (x, y) + 4 n
  };
  const Case cases[] = {
      {10, 12, {1, 0, 0, 0}, true},    // px = 14 = x_max - 2
      {11, 12, {1, 0, 0, 0}, false},   // px = 15
      {14, 12, {-1, 0, 0, 0}, false},  // px = 10 = x_min + 2
      {15, 12, {-1, 0, 0, 0}, true},   // px = 11
      {12, 10, {0, 1, 0, 0}, true},    // py = 14
      {12, 11, {0, 1, 0, 0}, false},   // py = 15
      {12, 15, {0, -1, 0, 0}, true},   // py = 11
      {12, 14, {0, -1, 0, 0}, false},  // py = 10
      {8, 8, {-1, -1, 0, 0}, false},   // out of the quarter altogether
  };
  for (const Case& c : cases) {
    FurPlanes planes(24, 24);
    planes.OnlyFirstStrand();
    const FurTarget t = planes.Target({8, 16, 8, 16});
    Pixel(t, c.x, c.y, c.n, 50);
    const math::Vec4 unit = c.n.x != 0 && c.n.y != 0 ? math::Vec4{c.n.x * 0.70710678f, c.n.y * 0.70710678f, 0, 0} : c.n;
    const int px = c.x + static_cast<int>(std::lround(4 * unit.x)),
              py = c.y + static_cast<int>(std::lround(4 * unit.y));
    int changed = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        if (planes.color[planes.P(x, y)] == 0xFFFFFFFFu) continue;
        ++changed;
        EXPECT_TRUE(x >= 8 && x < 16 && y >= 8 && y < 16) << x << "," << y << " outside the quarter";
      }
    const bool point = planes.color[planes.P(px, py)] == kStrandColourScale;
    EXPECT_EQ(point, c.drawn) << c.x << "," << c.y;
    EXPECT_EQ(changed, 1 + (c.drawn ? 1 : 0)) << c.x << "," << c.y;
    EXPECT_TRUE(planes.color.GuardsIntact() && planes.depth.GuardsIntact());
  }
}

// The fur texel is floor(v') + 512 floor(u') with u' and v' held to 0..512: below 0 gives texel 0
// in that direction, beyond 512 (or 512 itself) 512, which lies 512 bytes into the next layer.
// Only the byte at the expected texel of layer 0 is set, so the first strand point appears
// exactly when the span looked there.
TEST_P(FurSpans, FurTexelClampsBelowZeroAndAt512) {
  struct Case {
    float u, v;
    std::size_t texel;
  };
  const Case cases[] = {
      {-3.0f, 5.7f, 5},          {2.9f, -1.0f, 1024}, {600.0f, 0.5f, 512 * 512}, {512.0f, 512.0f, 512 * 512 + 512},
      {7.0f, 9.0f, 9 + 512 * 7},
  };
  for (const Case& c : cases) {
    for (std::size_t look : {c.texel, c.texel + 1}) {
      FurPlanes planes(16, 8);
      planes.layers[look] = 3;
      const FurTarget t = planes.Target();
      Pixel(t, 2, 4, {1, 0, 0, 0}, 5, c.u, c.v);
      EXPECT_EQ(planes.color[planes.P(6, 4)] == 3 * kStrandColourScale, look == c.texel)
          << c.u << "," << c.v << " looking at " << look;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, FurSpans, ::testing::Values(Variant::Scalar, Variant::Sse41),
                         [](const ::testing::TestParamInfo<Variant>& i) {
                           return std::string(i.param == Variant::Sse41 ? "Sse41" : "Scalar");
                         });

// The SSE4.1 fur span draws the same bytes as the scalar reference: random rows over random
// depths with the start-up layers, in one quarter of the view. A third run without layers shows
// that the rows grew strands.
TEST(FurSpanVariants, Sse41DrawsTheScalarReferenceBytes) {
  if (!test::HasSse41()) GTEST_SKIP() << "no SSE4.1 here";
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), coord(-50.0f, 600.0f), depth(0.0f, 20.0f);
  std::uniform_int_distribution<int> column(-10, 50), row(-2, 34);
  FurPlanes planes[3] = {FurPlanes(40, 32), FurPlanes(40, 32), FurPlanes(40, 32)};
  math::Rng16 layer_rng{};
  MakeFurLayers(planes[0].layers, layer_rng);
  planes[1].layers = planes[0].layers;
  for (std::size_t p = 0; p < planes[0].N(); ++p)
    planes[0].depth[p] = planes[1].depth[p] = planes[2].depth[p] = depth(rng);
  const FurTarget targets[3] = {planes[0].Target({16, 32, 20, 40}), planes[1].Target({16, 32, 20, 40}),
                                planes[2].Target({16, 32, 20, 40})};
  for (int i = 0; i < 600; ++i) {
    const float scale = i % 60 == 0 ? 0.0f : 2.0f * (unit(rng) + 1.5f);
    const PixelEnd a =
        End({scale * unit(rng), scale * unit(rng), scale * unit(rng), 0}, coord(rng), coord(rng), depth(rng));
    const PixelEnd b =
        End({scale * unit(rng), scale * unit(rng), scale * unit(rng), 0}, coord(rng), coord(rng), depth(rng));
    const int y = row(rng), x_a = column(rng), x_b = column(rng);
    scalar::FurSpan(FurRow(y, x_a, a, x_b, b, targets[0]));
    FurSpan(FurRow(y, x_a, a, x_b, b, targets[1]));
    scalar::FurSpan(FurRow(y, x_a, a, x_b, b, targets[2]));
  }
  EXPECT_EQ(planes[0].color.Inside(), planes[1].color.Inside());
  EXPECT_EQ(planes[0].depth.Inside(), planes[1].depth.Inside());
  int strands = 0;
  for (std::size_t p = 0; p < planes[0].N(); ++p) strands += planes[0].color[p] != planes[2].color[p];
  EXPECT_GT(strands, 20) << "the rows grew few strands";
  for (const FurPlanes& pl : planes) EXPECT_TRUE(pl.color.GuardsIntact() && pl.depth.GuardsIntact());
}

}  // namespace
}  // namespace varnel::pixel
