// The 8-bit BumpMap: random or texture-derived heights, smoothed in place four times.

#include "procedural/lights.h"

namespace varnel::procedural {

namespace {

constexpr int kSmoothPasses = 4;
constexpr unsigned kIndexMask = mesh::kTexels - 1;  // kTexels is a power of two: modulo by masking

}  // namespace

void SmoothBumpHeights(std::array<std::uint8_t, mesh::kTexels>& heights) {
  std::uint8_t* h = heights.data();
  // The sum of four heights is at most 1020; the quotient fits a height again.
  const auto wrapped = [h](unsigned i) {
    const unsigned left = h[(i - 1) & kIndexMask], right = h[(i + 1) & kIndexMask];
    const unsigned up = h[(i - mesh::kTextureSize) & kIndexMask], down = h[(i + mesh::kTextureSize) & kIndexMask];
    h[i] = static_cast<std::uint8_t>((left + right + up + down) / 4);
  };
  // The first and last rows reach across the ends of the map; the rows between need no mask.
  for (unsigned i = 0; i < mesh::kTextureSize; ++i) wrapped(i);
  unsigned left = h[mesh::kTextureSize - 1];
  for (unsigned i = mesh::kTextureSize; i < mesh::kTexels - mesh::kTextureSize; ++i) {
    left = (left + h[i + 1] + h[i - mesh::kTextureSize] + h[i + mesh::kTextureSize]) / 4;
    h[i] = static_cast<std::uint8_t>(left);
  }
  for (unsigned i = mesh::kTexels - mesh::kTextureSize; i < mesh::kTexels; ++i) wrapped(i);
}

void BuildBumpMap(TextureImages& images, math::Rng16& rng, BumpSource source) {
  std::array<std::uint8_t, mesh::kTexels>& heights = images.bump_map;
  if (source == BumpSource::Texture) {
    for (int i = 0; i < mesh::kTexels; ++i) {
      const std::uint32_t texel = images.main_texture[i];
      const std::uint32_t sum = (texel & 0xFFu) + ((texel >> 8) & 0xFFu) + ((texel >> 16) & 0xFFu);
      heights[i] = static_cast<std::uint8_t>(sum / 3);
    }
  } else {
    for (int i = 0; i < mesh::kTexels; ++i) heights[i] = static_cast<std::uint8_t>(rng(0, 255));
  }
  for (int pass = 0; pass < kSmoothPasses; ++pass) SmoothBumpHeights(heights);
}

}  // namespace varnel::procedural
