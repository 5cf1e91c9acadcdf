// Fur: the FurLayers made once at start-up, and the FurWalker that draws a face lit per pixel
// with short strands growing out of it (mode 21), on the raster worker's quadrant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "math/rng16.h"
#include "raster/raster_worker.h"

namespace varnel::pixel {

inline constexpr std::size_t kFurLayerBytes = 512 * 512;
inline constexpr int kFurLayerCount = 9;

// MakeFurLayers: the nine noise layers, layer L at byte L x 262144; leaves rng in the same state
// in every run. layers holds at least kFurLayerCount x kFurLayerBytes bytes.
void MakeFurLayers(std::span<std::uint8_t> layers, Rng16& rng);

// The FurWalker of one prepared face (its culling test passed), inside face.region.
void DrawFurFace(const raster::RasterScene& scene, const raster::PreparedFace& face);

}  // namespace varnel::pixel
