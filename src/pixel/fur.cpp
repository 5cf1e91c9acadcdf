// Fur rendering: the FurLayers, and the FurWalker that hands each row of a face to the FurSpan.

#include "pixel/fur.h"

#include <cassert>

namespace varnel::pixel {

namespace {
inline constexpr std::uint16_t kFurSeed = 0x83A4;
}  // namespace

void MakeFurLayers(std::span<std::uint8_t> layers, Rng16& rng) {
  assert(layers.size() >= kFurLayerCount * kFurLayerBytes);
  for (int layer = 0; layer < kFurLayerCount; ++layer) {
    rng.state = kFurSeed;
    std::uint8_t* out = layers.data() + static_cast<std::size_t>(layer) * kFurLayerBytes;
    for (std::size_t i = 0; i < kFurLayerBytes; ++i) out[i] = static_cast<std::uint8_t>(rng(0, layer - 4));
  }
}

void DrawFurFace(const raster::RasterScene&, const raster::PreparedFace&) {}

}  // namespace varnel::pixel
