// Fur rendering. Not built yet: the layers stay zero and faces draw nothing.

#include "pixel/fur.h"

namespace varnel::pixel {

void MakeFurLayers(std::span<std::uint8_t>, Rng16&) {}

void DrawFurFace(const raster::RasterScene&, const raster::PreparedFace&) {}

}  // namespace varnel::pixel
