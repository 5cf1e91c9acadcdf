// The bump map: heights from the generator or the texture, smoothed in place with wrap-around.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "procedural/lights.h"

namespace varnel::procedural {
namespace {

using Heights = std::array<std::uint8_t, mesh::kTexels>;

// The smoothing pass exactly as defined, with every index taken modulo the map.
void ReferenceSmooth(Heights& h) {
  for (int i = 0; i < mesh::kTexels; ++i) {
    const auto at = [&](int j) { return static_cast<int>(h[((j % mesh::kTexels) + mesh::kTexels) % mesh::kTexels]); };
    h[i] = static_cast<std::uint8_t>((at(i - 1) + at(i + 1) + at(i - 512) + at(i + 512)) / 4);
  }
}

// One pass over a map that is 0 but for its last height, 200. The pass reads the wrapped
// neighbours of the first row before they change and those of the last row after:
//   h[0]      = h[262143] / 4                          = 50   (old value across the end)
//   h[1]      = h[0] / 4                               = 12   (this pass's h[0])
//   h[511]    = h[262143] / 4                          = 50   (its upper neighbour, old)
//   h[512]    = (h[511] + h[0]) / 4                    = 25
//   h[261631] = h[262143] / 4                          = 50   (the texel above the spike)
//   h[261632] = (h[261631] + h[0]) / 4                 = 25   (wraps to this pass's h[0])
//   h[262142] = h[262143] / 4                          = 50
//   h[262143] = (h[262142] + h[0] + h[261631] + h[511]) / 4 = 50
TEST(SmoothBumpHeights, InPlaceOrderAndWrapAround) {
  auto heights = std::make_unique<Heights>();
  heights->fill(0);
  (*heights)[mesh::kTexels - 1] = 200;
  SmoothBumpHeights(*heights);
  const Heights& h = *heights;
  EXPECT_EQ(h[0], 50);
  EXPECT_EQ(h[1], 12);
  EXPECT_EQ(h[2], 3);
  EXPECT_EQ(h[3], 0);
  EXPECT_EQ(h[511], 50);
  EXPECT_EQ(h[512], 25);
  EXPECT_EQ(h[261631], 50);
  EXPECT_EQ(h[261632], 25);
  EXPECT_EQ(h[262142], 50);
  EXPECT_EQ(h[262143], 50);

  // The same pass over a busy map agrees with the definition everywhere.
  auto busy = std::make_unique<Heights>();
  auto expected = std::make_unique<Heights>();
  for (int i = 0; i < mesh::kTexels; ++i) (*busy)[i] = static_cast<std::uint8_t>((i * 7919u) >> 3);
  *expected = *busy;
  SmoothBumpHeights(*busy);
  ReferenceSmooth(*expected);
  EXPECT_TRUE(*busy == *expected);
}

TEST(BuildBumpMap, RandomHeightsInIndexOrderThenFourPasses) {
  auto images = std::make_unique<TextureImages>();
  math::Rng16 rng{777};
  math::Rng16 replay = rng;
  auto expected = std::make_unique<Heights>();
  for (int i = 0; i < mesh::kTexels; ++i) (*expected)[i] = static_cast<std::uint8_t>(replay(0, 255));
  for (int pass = 0; pass < 4; ++pass) ReferenceSmooth(*expected);
  BuildBumpMap(*images, rng, BumpSource::Random);
  EXPECT_TRUE(images->bump_map == *expected);
  EXPECT_EQ(rng.state, replay.state);
}

TEST(BuildBumpMap, TextureHeightsAreTheChannelAverage) {
  auto images = std::make_unique<TextureImages>();
  math::Rng16 rng{5};
  // "tex" of the white texture: 255 everywhere, and smoothing keeps a constant map constant.
  MakeWhiteTexture(*images);
  BuildBumpMap(*images, rng, BumpSource::Texture);
  EXPECT_TRUE(std::all_of(images->bump_map.begin(), images->bump_map.end(), [](std::uint8_t h) { return h == 255; }));
  EXPECT_EQ(rng.state, 5u);  // no draws

  // A texture with different channels: (blue + green + red) / 3, the fourth byte ignored.
  for (int i = 0; i < mesh::kTexels; ++i) images->main_texture[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  auto expected = std::make_unique<Heights>();
  for (int i = 0; i < mesh::kTexels; ++i) {
    const std::uint32_t t = images->main_texture[i];
    (*expected)[i] = static_cast<std::uint8_t>(((t & 0xFF) + ((t >> 8) & 0xFF) + ((t >> 16) & 0xFF)) / 3);
  }
  for (int pass = 0; pass < 4; ++pass) ReferenceSmooth(*expected);
  BuildBumpMap(*images, rng, BumpSource::Texture);
  EXPECT_TRUE(images->bump_map == *expected);
}

}  // namespace
}  // namespace varnel::procedural
