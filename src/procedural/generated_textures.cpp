// The generated MainTexture patterns of the "texture" button: stripes, xor grey and white.

#include <algorithm>

#include "procedural/lights.h"

namespace varnel::procedural {

// Fills the whole main texture with a fixed pattern, overwriting what it held; the stripes build
// one row and copy it to every other, 16 white texels then 16 red.
void MakeStripeTexture(TextureImages& images) {
  std::array<std::uint32_t, mesh::kTextureSize> row{};
  for (int c = 0; c < mesh::kTextureSize; ++c) row[c] = (c % 32) < 16 ? 0xFFFFFFFFu : 0x00FF0000u;
  for (int r = 0; r < mesh::kTextureSize; ++r) std::copy(row.begin(), row.end(), images.main_texture.begin() + r * mesh::kTextureSize);
}

void MakeXorTexture(TextureImages& images) {
  for (int r = 0; r < mesh::kTextureSize; ++r) {
    for (int c = 0; c < mesh::kTextureSize; ++c) {
      // The mask repeats the pattern every 256 texels: row 0, column 300 gives 300 - 256 = 44.
      const std::uint32_t v = static_cast<std::uint32_t>(r ^ c) & 0xFFu;
      images.main_texture[r * mesh::kTextureSize + c] = v | (v << 8) | (v << 16);
    }
  }
}

void MakeWhiteTexture(TextureImages& images) { images.main_texture.fill(0xFFFFFFFFu); }

}  // namespace varnel::procedural
