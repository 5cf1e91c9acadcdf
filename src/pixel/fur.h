// Fur: the FurLayers made once at start-up, and the FurWalker that draws a face lit per pixel
// with short strands growing out of it (mode 21), on the raster worker's quadrant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "math/rng16.h"
#include "pixel/fur_span.h"
#include "raster/raster_worker.h"

namespace varnel::pixel {

// MakeFurLayers: the nine noise layers, layer L at byte L x 262144. Each layer restarts rng at
// 0x83A4 and takes its bytes in index order as the low 8 bits of rng(0, L - 4), the range width
// taken modulo 65536: layers 0..3 nearly uniform bytes, 4 and 5 all 0, 6 0..1, 7 0..2, 8 0..3.
// Every layer replays the same sequence, so rng is left in the same state in every run. layers
// holds at least kFurLayerCount x kFurLayerBytes bytes. Start-up thread only (rng).
void MakeFurLayers(std::span<std::uint8_t> layers, Rng16& rng);

// The FurWalker of one prepared face (its culling test passed), inside face.region.
void DrawFurFace(const raster::RasterScene& scene, const raster::PreparedFace& face);

}  // namespace varnel::pixel
