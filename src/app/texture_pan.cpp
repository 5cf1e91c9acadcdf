// Panning the MainTexture.

#include "app/texture_pan.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace varnel::app {

namespace {

// Moves a run of texels by |shift| places: toward its start (each texel takes the one |shift|
// after it) for shift > 0, toward its end for shift < 0. Copying in increasing index order from
// higher sources, or in decreasing order from lower ones, reads every source before it is
// overwritten: exactly what memmove does. A shift of the run's length or more moves nothing.
void ShiftRun(std::uint32_t* run, std::size_t length, std::ptrdiff_t shift) {
  const std::size_t distance = static_cast<std::size_t>(std::abs(shift));
  if (shift == 0 || distance >= length) return;
  const std::size_t bytes = (length - distance) * sizeof(std::uint32_t);
  if (shift > 0)
    std::memmove(run, run + distance, bytes);
  else
    std::memmove(run + distance, run, bytes);
}

}  // namespace

void PanTexture(procedural::TextureImages& images, int dx, int dy) {
  std::uint32_t* texels = images.main_texture.data();
  constexpr std::size_t kRow = mesh::kTextureSize;
  // The rows move as one run of whole rows, then every row moves its texels.
  ShiftRun(texels, kRow * kRow, static_cast<std::ptrdiff_t>(dy) * static_cast<std::ptrdiff_t>(kRow));
  for (std::size_t r = 0; r < kRow; ++r) ShiftRun(texels + r * kRow, kRow, dx);
}

}  // namespace varnel::app
