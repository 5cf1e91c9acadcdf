// The generated MainTexture patterns.

#include <gtest/gtest.h>

#include <memory>

#include "procedural/lights.h"

namespace varnel::procedural {
namespace {

TEST(GeneratedTextures, StripesWhiteFirstSixteenWideOnEveryRow) {
  auto images = std::make_unique<TextureImages>();
  // Neither stripe colour equals this fill, so a texel that MakeStripeTexture leaves unwritten
  // fails the scan of its row.
  images->main_texture.fill(0x12345678u);
  MakeStripeTexture(*images);
  for (int r = 0; r < 512; ++r) {
    const std::uint32_t* row = images->main_texture.data() + r * 512;
    ASSERT_EQ(row[0], 0xFFFFFFFFu) << r;
    ASSERT_EQ(row[15], 0xFFFFFFFFu) << r;  // last texel of the white stripe
    ASSERT_EQ(row[16], 0x00FF0000u) << r;  // first texel of the red one
    ASSERT_EQ(row[31], 0x00FF0000u) << r;
    ASSERT_EQ(row[32], 0xFFFFFFFFu) << r;
    ASSERT_EQ(row[511], 0x00FF0000u) << r;
    // Covers the columns between the sampled ones: column 47 gives 47 % 32 = 15 and is white,
    // column 48 gives 16 and is red.
    for (int c = 0; c < 512; ++c) ASSERT_EQ(row[c], (c % 32) < 16 ? 0xFFFFFFFFu : 0x00FF0000u) << c << "," << r;
  }
}

TEST(GeneratedTextures, XorGreyAndWhite) {
  auto images = std::make_unique<TextureImages>();
  images->main_texture.fill(0xDEADBEEFu);
  MakeXorTexture(*images);
  EXPECT_EQ(images->main_texture[0], 0u);
  EXPECT_EQ(images->main_texture[3 * 512 + 5], 0x00060606u);      // 3 xor 5 = 6
  EXPECT_EQ(images->main_texture[256 * 512 + 1], 0x00010101u);    // 257 mod 256 = 1
  EXPECT_EQ(images->main_texture[511 * 512 + 0], 0x00FFFFFFu);    // 511 mod 256 = 255
  for (int r = 0; r < 512; ++r)
    for (int c = 0; c < 512; ++c) {
      const std::uint32_t v = static_cast<std::uint32_t>(r ^ c) & 0xFFu;
      // v fits in a byte, so the product repeats it in the three low bytes without a carry and
      // leaves the top byte 0.
      ASSERT_EQ(images->main_texture[r * 512 + c], v * 0x010101u) << c << "," << r;
    }
  // The buffer still holds the xor pattern, whose top bytes are 0, so each texel must be rewritten
  // to pass.
  MakeWhiteTexture(*images);
  for (std::uint32_t t : images->main_texture) ASSERT_EQ(t, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace varnel::procedural
