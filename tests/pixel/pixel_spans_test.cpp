// The six pixel spans: the common row frame, each model's visibility test and shading, the
// texture sample's clamps, the layer weights, saturation, and the SSE4.1 spans drawing the same
// bytes as the scalar reference. Every behaviour test runs on both variants.

#include "pixel/pixel_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "pixel/pixel_planes.h"
#include "pixel/pixel_span_table.h"

namespace varnel::pixel {
namespace {

using test::End;
using test::kFar;
using test::OneLight;
using test::PixelPlanes;
using test::Row;

enum class Variant { Scalar, Sse41 };

class PixelSpans : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    if (GetParam() == Variant::Sse41 && !test::HasSse41()) GTEST_SKIP() << "no SSE4.1 here";
  }
  PixelSpan Span(PixelModel m) const {
    const PixelSpanEntry& e = kPixelSpanTable[static_cast<std::size_t>(m)];
    return GetParam() == Variant::Sse41 ? e.sse41 : e.scalar;
  }
};

constexpr math::Vec4 kTowardLight{0, 0, -3, 0};   // d = 1 with light 0 once normalised
constexpr math::Vec4 kAwayFromLight{0, 0, 2, 0};  // d = -1

// The row frame, seen through TexturedPhongSpan's own depth (which takes z where it draws): the
// region's rows and columns, ends in either order, and a left end clipped with the depth it would
// have had. Depth runs from 0 at x = -50 to 60 at x = 10, one unit per pixel.
TEST_P(PixelSpans, RowFrameOrdersClipsAndStepsLikeTheUnclippedSpan) {
  struct Case {
    const char* name;
    raster::RasterRegion region;  // y_min, y_max, x_min, x_max
    int y, x_a, x_b;
    float z_a, z_b;
    std::vector<float> row;  // the depths of row y afterwards, columns 0..11
  };
  const float F = kFar;
  const Case cases[] = {
      {"left clip at 0", {0, 4, 0, 12}, 1, -50, 10, 0, 60, {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, F, F}},
      {"ends swapped", {0, 4, 0, 12}, 1, 10, -50, 60, 0, {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, F, F}},
      {"region columns 4..7", {0, 4, 4, 8}, 2, -50, 10, 0, 60, {F, F, F, F, 54, 55, 56, 57, F, F, F, F}},
      {"right clip at x_max", {0, 4, 0, 12}, 3, 8, 20, 8, 20, {F, F, F, F, F, F, F, F, 8, 9, 10, 11}},
      {"row y_max is not drawn", {0, 3, 0, 12}, 3, 0, 12, 0, 12, {F, F, F, F, F, F, F, F, F, F, F, F}},
      {"row below y_min", {2, 4, 0, 12}, 1, 0, 12, 0, 12, {F, F, F, F, F, F, F, F, F, F, F, F}},
      {"row y_min is drawn", {2, 4, 0, 12}, 2, 0, 2, 5, 6, {5, 5.5f, F, F, F, F, F, F, F, F, F, F}},
      {"empty span", {0, 4, 0, 12}, 1, 5, 5, 0, 0, {F, F, F, F, F, F, F, F, F, F, F, F}},
      {"span ends at x_min", {0, 4, 4, 12}, 1, 0, 4, 0, 4, {F, F, F, F, F, F, F, F, F, F, F, F}},
      {"span starts at x_max", {0, 4, 0, 6}, 1, 6, 12, 0, 6, {F, F, F, F, F, F, F, F, F, F, F, F}},
  };
  for (const Case& c : cases) {
    PixelPlanes planes(12, 4);
    const PixelTarget t = planes.Target(c.region);
    Span(PixelModel::TexturedPhong)(
        Row(c.y, c.x_a, End(kTowardLight, 0, 0, c.z_a), c.x_b, End(kTowardLight, 0, 0, c.z_b), t));
    const std::vector<float> depth = planes.own_depth.Inside();
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 12; ++x)
        EXPECT_FLOAT_EQ(depth[planes.P(x, y)], y == c.y ? c.row[static_cast<std::size_t>(x)] : kFar)
            << c.name << " at " << x << "," << y;
    EXPECT_TRUE(planes.GuardsIntact()) << c.name;
  }
}

// A light behind the surface (d = -1): c = ((-1) D + A + 1 S) x BaseColour, so the diffuse
// weight lowers the result instead of being clamped away, the d^8 S term still adds, and a lane
// where the sum is negative gets 0. Blue: (-10 + 20 + 30) x 51 = 2040 -> 7; green: -100 + 20 + 30
// < 0 -> 0; red: (-40 + 100 + 100) x 170 = 27200 -> 106. Clamping d would give blue 3 (A alone)
// and red 66. Only the pixel whose nearest depth lies at the surface is drawn.
TEST_P(PixelSpans, PhongDoesNotClampTheDiffuseTerm) {
  PixelPlanes planes(4, 1);
  planes.lights = OneLight({10, 100, 40, 0}, {20, 20, 100, 0}, {30, 30, 100, 0});
  planes.color[1] = 0x11223344u;
  planes.nearest_depth = {5.0f, 40.0f, 5.5f, 6.1f};  // pixels 0 and 2 lie at z (t = 1.0), 1 and 3 not
  const PixelTarget t = planes.Target();
  Span(PixelModel::Phong)(Row(0, 0, End(kAwayFromLight, 0, 0, 5), 4, End(kAwayFromLight, 0, 0, 5), t));
  EXPECT_EQ(planes.color[0], 0x006A0007u);
  EXPECT_EQ(planes.color[1], 0x11223344u);
  EXPECT_EQ(planes.color[2], 0x006A0007u);
  EXPECT_EQ(planes.color[3], 0u);
}

// Each light is capped at 65535 before the maximum: blue and green, 2000 x 51, are held at 65535
// and show 255; red, 300 x 170 = 51000, shows 199. The fourth lane's base is 0: always 0.
TEST_P(PixelSpans, PhongCapsEachLightAt65535) {
  PixelPlanes planes(1, 1);
  planes.lights = OneLight({0, 0, 0, 50}, {0, 0, 0, 50}, {2000, 2000, 300, 50});
  planes.nearest_depth = {1.0f};
  const PixelTarget t = planes.Target();
  Span(PixelModel::Phong)(Row(0, 0, End(kTowardLight, 0, 0, 1), 1, End(kTowardLight, 0, 0, 1), t));
  EXPECT_EQ(planes.color[0], 0x00C7FFFFu);
}

// Two overlapping faces, each reading its own texture area: whichever is drawn first, the nearer
// one (z = 3) shows and its depth stays. The light is strong enough that acc is held at 255, so
// each byte is 255 T / 256 rounded down: T - 1.
TEST_P(PixelSpans, TexturedPhongShowsTheNearerFaceWhateverTheOrder) {
  const std::uint32_t kFarTexel = 0x00C08040u, kNearTexel = 0x00204060u;
  for (bool near_first : {false, true}) {
    PixelPlanes planes(6, 2);
    planes.lights = OneLight({300, 300, 300, 0}, {}, {});
    for (int c = 0; c < 8; ++c) {
      planes.texture[static_cast<std::size_t>(10 * mesh::kTextureSize + c)] = kFarTexel;    // row 10
      planes.texture[static_cast<std::size_t>(200 * mesh::kTextureSize + c)] = kNearTexel;  // row 200
    }
    const PixelTarget t = planes.Target();
    const PixelSpanRow far_face = Row(1, 0, End(kTowardLight, 1, 10, 5), 4, End(kTowardLight, 5, 10, 5), t);
    const PixelSpanRow near_face = Row(1, 2, End(kTowardLight, 1, 200, 3), 6, End(kTowardLight, 5, 200, 3), t);
    for (const PixelSpanRow& r : near_first ? std::vector{near_face, far_face} : std::vector{far_face, near_face})
      Span(PixelModel::TexturedPhong)(r);
    const std::uint32_t far_shown = 0x00BF7F3Fu, near_shown = 0x001F3F5Fu;
    const std::uint32_t expected[6] = {far_shown, far_shown, near_shown, near_shown, near_shown, near_shown};
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(planes.color[planes.P(x, 1)], expected[x]) << "near first " << near_first << " x " << x;
      EXPECT_FLOAT_EQ(planes.own_depth[planes.P(x, 1)], x < 2 ? 5.0f : 3.0f) << x;
      EXPECT_EQ(planes.color[planes.P(x, 0)], 0u);
    }
  }
}

// One face is the nearest surface everywhere: it adds only its highlight, min(255, d^8 S) =
// (200, 100, 50). A face behind it adds min(255, d D + A) = (50, 100, 150), seen through it; a
// third hidden face saturates green and red at 255 and blue reaches 255 too (250 + 50).
TEST_P(PixelSpans, GlassShowsOnlyTheHighlightOfTheNearestFace) {
  PixelPlanes planes(3, 1);
  planes.lights = OneLight({40, 80, 120, 0}, {10, 20, 30, 0}, {200, 100, 50, 0});
  planes.nearest_depth = {10.0f, 10.0f, 10.0f};
  const PixelTarget t = planes.Target();
  auto face = [&](float z) {
    Span(PixelModel::Glass)(Row(0, 0, End(kTowardLight, 0, 0, z), 3, End(kTowardLight, 0, 0, z), t));
  };
  face(10);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(planes.color[static_cast<std::size_t>(x)], 0x003264C8u) << x;
  face(30);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(planes.color[static_cast<std::size_t>(x)], 0x00C8C8FAu) << x;
  face(40);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(planes.color[static_cast<std::size_t>(x)], 0x00FFFFFFu) << x;
  EXPECT_TRUE(planes.GuardsIntact());
}

// The near test z - t < r <= z + t at its ends, t = 1.0 for the glass and 1.1 for the textured
// glass: a nearest depth r = z + 1 counts, r = z - 1 does not, r = z + 1.05 only with t = 1.1.
// The glass's nearest surface adds (200, 100, 50), a hidden one (50, 100, 150); the textured
// glass (white texture, acc held at 255) adds d^16 S + A = (210, 120, 80) near and d+ D + A =
// (50, 100, 150) hidden, each byte x 255 / 256 rounded down.
TEST_P(PixelSpans, NearTestToleranceOfEachGlass) {
  struct Case {
    float r;
    std::uint32_t glass, textured_glass;
  };
  const std::uint32_t glass_near = 0x003264C8u, glass_hidden = 0x00966432u;
  const std::uint32_t textured_near = 0x004F77D1u, textured_hidden = 0x00956331u;
  const Case cases[] = {
      {10.0f, glass_near, textured_near},     {11.0f, glass_near, textured_near},
      {9.0f, glass_hidden, textured_near},    {9.05f, glass_near, textured_near},
      {11.05f, glass_hidden, textured_near},  {8.95f, glass_hidden, textured_near},
      {11.2f, glass_hidden, textured_hidden}, {8.8f, glass_hidden, textured_hidden},
  };
  for (const Case& c : cases) {
    for (PixelModel m : {PixelModel::Glass, PixelModel::TexturedGlass}) {
      PixelPlanes planes(1, 1);
      planes.lights = OneLight({40, 80, 120, 0}, {10, 20, 30, 0}, {200, 100, 50, 0});
      std::fill(planes.texture.begin(), planes.texture.end(), 0x00FFFFFFu);
      planes.nearest_depth = {c.r};
      const PixelTarget t = planes.Target();
      Span(m)(Row(0, 0, End(kTowardLight, 3, 3, 10), 1, End(kTowardLight, 3, 3, 10), t));
      EXPECT_EQ(planes.color[0], m == PixelModel::Glass ? c.glass : c.textured_glass)
          << "r " << c.r << " model " << static_cast<int>(m);
    }
  }
}

// Six surfaces over one pixel, depths 10..60: the pre-pass kept layers 10, 20, 30, 40. Each surface
// drawn alone onto a black pixel (white texture, d = 1): the nearest adds d^8 S + A = 200, the
// others d D + A = 100, times 255 and their weight: 0.85, 0.5, 0.35, 0.30 for the four layers and
// 0.23 for both surfaces beyond them. 200 x 255 x 0.85 = 43350 -> 169; 25500 x 0.5 -> 49;
// x 0.35 -> 34; x 0.30 -> 29; x 0.23 = 5865 -> 22.
TEST_P(PixelSpans, WeightedLayersWeighSixSurfacesByTheirDepthPosition) {
  PixelPlanes planes(6, 1);
  planes.lights = OneLight({100, 100, 100, 0}, {}, {200, 200, 200, 0});
  std::fill(planes.texture.begin(), planes.texture.end(), 0x00FFFFFFu);
  for (std::size_t p = 0; p < 6; ++p)
    for (std::size_t i = 0; i < 4; ++i) planes.depth_layers[4 * p + i] = 10.0f * static_cast<float>(i + 1);
  const PixelTarget t = planes.Target();
  for (int k = 1; k <= 6; ++k) {
    const float z = 10.0f * static_cast<float>(k);
    Span(PixelModel::WeightedLayer)(Row(0, k - 1, End(kTowardLight, 9, 9, z), k, End(kTowardLight, 9, 9, z), t));
  }
  const int expected[6] = {169, 49, 34, 29, 22, 22};
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(planes.color[static_cast<std::size_t>(x)], 0x010101u * static_cast<std::uint32_t>(expected[x]))
        << "surface " << x + 1;
}

// Twelve surfaces over each pixel (fragment lists of twelve slots, depths 10..120): surface k,
// drawn alone onto pixel k - 1, adds with its position's weight; positions 0..9 are drawn
// (0.85, 0.5, 0.35, 0.30, 0.23, 0.20 and 0.10 beyond), the two farthest are skipped. The
// nearest adds d^16 S = 200, the others d+ D + A = 100: 169, 49, 34, 29, 22, 5100 -> 19,
// 2550 -> 9 four times, then nothing.
TEST_P(PixelSpans, PeelingDrawsTheTenNearestOfTwelveSurfaces) {
  PixelPlanes planes(12, 1);
  planes.lights = OneLight({100, 100, 100, 0}, {}, {200, 200, 200, 0});
  std::fill(planes.texture.begin(), planes.texture.end(), 0x00FFFFFFu);
  for (std::uint32_t p = 0; p < 12; ++p) {
    planes.layer_counts[p] = 12;
    planes.fragment_first[p] = 12 * p + 1;
    for (int k = 1; k <= 12; ++k) planes.fragment_slots.push_back(10.0f * static_cast<float>(k));
  }
  const PixelTarget t = planes.Target();
  for (int k = 1; k <= 12; ++k) {
    const float z = 10.0f * static_cast<float>(k);
    Span(PixelModel::PeeledLayer)(Row(0, k - 1, End(kTowardLight, 9, 9, z), k, End(kTowardLight, 9, 9, z), t));
  }
  const int expected[12] = {169, 49, 34, 29, 22, 19, 9, 9, 9, 9, 0, 0};
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(planes.color[static_cast<std::size_t>(x)], 0x010101u * static_cast<std::uint32_t>(expected[x]))
        << "surface " << x + 1;
}

// A surface found in no slot: behind a short list (n < 10) it takes position n; a pixel without
// fragments, or without a list address, is skipped. Lists: pixel 0 three slots (10, 20, 30),
// pixel 1 none, pixel 2 a count but address 0, pixel 3 one slot (50, the surface itself).
TEST_P(PixelSpans, PeelingPositionBehindAShortListAndPixelsWithoutFragments) {
  PixelPlanes planes(4, 1);
  planes.lights = OneLight({100, 100, 100, 0}, {}, {200, 200, 200, 0});
  std::fill(planes.texture.begin(), planes.texture.end(), 0x00FFFFFFu);
  planes.fragment_slots = {10, 20, 30, 50};
  planes.layer_counts = {3, 0, 2, 1};
  planes.fragment_first = {1, 0, 0, 4};
  const PixelTarget t = planes.Target();
  Span(PixelModel::PeeledLayer)(Row(0, 0, End(kTowardLight, 9, 9, 50), 4, End(kTowardLight, 9, 9, 50), t));
  EXPECT_EQ(planes.color[0], 0x010101u * 29);  // position 3: 25500 x 0.30 -> 29
  EXPECT_EQ(planes.color[1], 0u);
  EXPECT_EQ(planes.color[2], 0u);
  EXPECT_EQ(planes.color[3], 0x010101u * 169);  // position 0
}

// Texture coordinates held to 0..510 before the bilinear mix: beyond 510 the texel at 510 (the
// one at 511 gets weight 0), below 0 the texel at 0; in between the four texels mix by their
// fractions. The texture holds texel (c, r) = (c + 1) in blue and (r + 1) in green, both mod 256,
// and acc is held at 255, so each byte shows as 255 T / 256 rounded down.
TEST_P(PixelSpans, TextureCoordinatesBeyond510AndBelow0) {
  struct Case {
    float u, v;
    float blue, green;  // the expected bilinear value before lighting
  };
  const Case cases[] = {
      {600.0f, 20.0f, 511 % 256, 21},                               // column 510
      {510.7f, 20.0f, 511 % 256, 21},                               // still 510: 511 takes no weight
      {-5.0f, 20.0f, 1, 21},                                        // column 0
      {20.0f, 700.0f, 21, 511 % 256},                               // row 510
      {20.0f, -3.0f, 21, 1},                                        // row 0
      {-1e9f, 1e9f, 1, 511 % 256},    {100.5f, 40.0f, 101.5f, 41},  // halfway between columns 100 and 101
      {100.0f, 40.25f, 101, 41.25f},                                // a quarter of the way to row 41
  };
  int x = 0;
  PixelPlanes planes(static_cast<int>(std::size(cases)), 1);
  planes.lights = OneLight({300, 300, 300, 0}, {}, {});
  for (int r = 0; r < mesh::kTextureSize; ++r)
    for (int c = 0; c < mesh::kTextureSize; ++c)
      planes.texture[static_cast<std::size_t>(r * mesh::kTextureSize + c)] =
          static_cast<std::uint32_t>((c + 1) % 256) | static_cast<std::uint32_t>((r + 1) % 256) << 8;
  const PixelTarget t = planes.Target();
  for (const Case& c : cases) {
    Span(PixelModel::TexturedPhong)(Row(0, x, End(kTowardLight, c.u, c.v, 1), x + 1, End(kTowardLight, 0, 0, 1), t));
    const std::uint32_t pixel = planes.color[static_cast<std::size_t>(x)];
    EXPECT_EQ(pixel & 0xFFu, static_cast<std::uint32_t>(std::nearbyint(255.0f * c.blue)) >> 8) << c.u << "," << c.v;
    EXPECT_EQ((pixel >> 8) & 0xFFu, static_cast<std::uint32_t>(std::nearbyint(255.0f * c.green)) >> 8)
        << c.u << "," << c.v;
    ++x;
  }
}

// Additive output never wraps: the glass adding its hidden light (50, 100, 150) to a pixel near
// white saturates each byte at 255.
TEST_P(PixelSpans, AdditiveSpansSaturate) {
  PixelPlanes planes(1, 1);
  planes.lights = OneLight({40, 80, 120, 0}, {10, 20, 30, 0}, {200, 100, 50, 0});
  planes.color[0] = 0x80F0E0D0u;
  const PixelTarget t = planes.Target();
  Span(PixelModel::Glass)(Row(0, 0, End(kTowardLight, 0, 0, 500), 1, End(kTowardLight, 0, 0, 500), t));
  EXPECT_EQ(planes.color[0], 0x80FFFFFFu);
}

// A zero normal has no direction: its light terms are not numbers and are dropped, so the lit
// models draw black and the additive ones (here each at its nearest surface) add nothing.
TEST_P(PixelSpans, ZeroNormalGetsNoLight) {
  for (int m = 0; m < kPixelModelCount; ++m) {
    PixelPlanes planes(2, 1);
    planes.lights = OneLight({40, 80, 120, 9}, {10, 20, 30, 9}, {200, 100, 50, 9});
    std::fill(planes.texture.begin(), planes.texture.end(), 0xFFFFFFFFu);
    planes.nearest_depth = {1, 1};
    planes.fragment_slots = {1, 1};
    planes.layer_counts = {1, 1};
    planes.fragment_first = {1, 2};
    planes.color[0] = planes.color[1] = 0x01010101u;
    const PixelTarget t = planes.Target();
    Span(static_cast<PixelModel>(m))(Row(0, 0, End({0, 0, 0, 0}, 0, 0, 1), 2, End({0, 0, 0, 0}, 0, 0, 1), t));
    const bool replaces = m == 0 || m == 1;
    EXPECT_EQ(planes.color[0], replaces ? 0u : 0x01010101u) << "model " << m;
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, PixelSpans, ::testing::Values(Variant::Scalar, Variant::Sse41),
                         [](const ::testing::TestParamInfo<Variant>& i) {
                           return std::string(i.param == Variant::Sse41 ? "Sse41" : "Scalar");
                         });

// The SSE4.1 spans draw the same bytes as the scalar reference: random rows of random faces
// (normals of any length, coordinates far outside the texture, depths around the reference data)
// over random planes, each model, compared word for word with the start-up lights.
TEST(PixelSpansVariants, Sse41DrawsTheScalarReferenceBytes) {
  if (!test::HasSse41()) GTEST_SKIP() << "no SSE4.1 here";
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), coord(-200.0f, 800.0f), depth(0.0f, 8.0f);
  std::uniform_int_distribution<int> column(-20, 52), row(-2, 18), word(0, 0x7FFFFFFF), count(0, 14);
  const std::array<procedural::PixelLight, 3> lights = {{
      {{0, 0, -1, 0}, {50, 49, 44, 0}, {30, 41, 30, 0}, {235, 235, 5, 1}},
      {{-0.40824829f, -0.40824829f, -0.81649658f, 0}, {32, 27, 17, 0}, {1, 1, 1, 0}, {253, 253, 235, 0}},
      {{0.40824829f, 0.40824829f, -0.81649658f, 0}, {13, 1, 1, 0}, {7, 3, 7, 0}, {25, 255, 253, 0}},
  }};
  for (int m = 0; m < kPixelModelCount; ++m) {
    PixelPlanes planes[2] = {PixelPlanes(32, 16), PixelPlanes(32, 16)};
    std::vector<std::uint32_t> texture(mesh::kTexels);
    for (std::uint32_t& texel : texture) texel = static_cast<std::uint32_t>(word(rng)) * 2654435761u;
    std::vector<float> nearest(planes[0].N()), layers(4 * planes[0].N());
    std::vector<std::uint8_t> counts(planes[0].N());
    std::vector<std::uint32_t> first(planes[0].N());
    std::vector<float> slots;
    for (std::size_t p = 0; p < planes[0].N(); ++p) {
      nearest[p] = depth(rng);
      float l[4] = {depth(rng), depth(rng), depth(rng), depth(rng)};
      std::sort(l, l + 4);
      std::copy(l, l + 4, layers.begin() + static_cast<std::ptrdiff_t>(4 * p));
      counts[p] = static_cast<std::uint8_t>(count(rng));
      first[p] = counts[p] ? static_cast<std::uint32_t>(slots.size() + 1) : 0;
      std::vector<float> list(counts[p]);
      for (float& s : list) s = depth(rng);
      std::sort(list.begin(), list.end());
      slots.insert(slots.end(), list.begin(), list.end());
    }
    PixelTarget targets[2];
    for (int v = 0; v < 2; ++v) {
      PixelPlanes& pl = planes[v];
      pl.texture = texture;
      pl.lights = lights;
      pl.nearest_depth = nearest;
      pl.depth_layers = layers;
      pl.layer_counts = counts;
      pl.fragment_first = first;
      pl.fragment_slots = slots;
      for (std::size_t p = 0; p < pl.N(); ++p) pl.color[p] = static_cast<std::uint32_t>(p * 0x01030507u);
      targets[v] = pl.Target({2, 14, 3, 29});
    }
    const PixelSpanEntry& e = kPixelSpanTable[static_cast<std::size_t>(m)];
    for (int i = 0; i < 400; ++i) {
      const float scale = i % 50 == 0 ? 0.0f : 1.0f + 3.0f * (unit(rng) + 1.0f);
      const PixelEnd a =
          End({scale * unit(rng), scale * unit(rng), scale * unit(rng), 0}, coord(rng), coord(rng), depth(rng));
      const PixelEnd b =
          End({scale * unit(rng), scale * unit(rng), scale * unit(rng), 0}, coord(rng), coord(rng), depth(rng));
      const int y = row(rng), x_a = column(rng), x_b = column(rng);
      e.scalar(Row(y, x_a, a, x_b, b, targets[0]));
      e.sse41(Row(y, x_a, a, x_b, b, targets[1]));
    }
    EXPECT_EQ(planes[0].color.Inside(), planes[1].color.Inside()) << e.name;
    EXPECT_EQ(planes[0].own_depth.Inside(), planes[1].own_depth.Inside()) << e.name;
    EXPECT_TRUE(planes[0].GuardsIntact() && planes[1].GuardsIntact()) << e.name;
    std::size_t drawn = 0;
    for (std::size_t p = 0; p < planes[0].N(); ++p)
      drawn += planes[0].color[p] != static_cast<std::uint32_t>(p * 0x01030507u);
    EXPECT_GT(drawn, planes[0].N() / 4) << e.name << ": the rows drew little";
  }
}

}  // namespace
}  // namespace varnel::pixel
