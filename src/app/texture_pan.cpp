// Panning the MainTexture.

#include "app/texture_pan.h"

#include <cstdlib>
#include <cstring>

namespace varnel::app {

void PanTexture(TextureImages& images, int dx, int dy) {
  std::uint32_t* texels = images.main_texture.data();
  constexpr std::size_t kRow = kTextureSize;
  // Copying in increasing index order from higher sources, or in decreasing order from lower
  // ones, reads every source before it is overwritten: exactly what memmove does.
  const int ady = std::abs(dy);
  if (dy != 0 && ady < kTextureSize) {
    const std::size_t rows = static_cast<std::size_t>(kTextureSize - ady);
    const std::size_t shift = static_cast<std::size_t>(ady) * kRow;
    if (dy > 0)
      std::memmove(texels, texels + shift, rows * kRow * sizeof(std::uint32_t));
    else
      std::memmove(texels + shift, texels, rows * kRow * sizeof(std::uint32_t));
  }
  const int adx = std::abs(dx);
  if (dx != 0 && adx < kTextureSize) {
    const std::size_t count = static_cast<std::size_t>(kTextureSize - adx);
    const std::size_t shift = static_cast<std::size_t>(adx);
    for (std::size_t r = 0; r < static_cast<std::size_t>(kTextureSize); ++r) {
      std::uint32_t* row = texels + r * kRow;
      if (dx > 0)
        std::memmove(row, row + shift, count * sizeof(std::uint32_t));
      else
        std::memmove(row + shift, row, count * sizeof(std::uint32_t));
    }
  }
}

}  // namespace varnel::app
