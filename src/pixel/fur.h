// Fur: the FurLayers made once at start-up, and the FurWalker that draws a face lit per pixel
// with short strands growing out of it ("Fur rendering"), on the raster worker's quadrant.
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
void MakeFurLayers(std::span<std::uint8_t> layers, math::Rng16& rng);

// FurWalker: the rows of one triangle inside target.region handed to span (the FurSpan or its
// scalar twin). Vertices sorted by y (signed, ties keep their order); edges in 22.10 with the x
// step (dx x 1024) / dy truncated toward zero; the depth, normal and fur coordinates step by
// (end - start) / dy; an edge of no rows keeps steps of 0. Side A runs from the top vertex to the
// bottom one, side B from the top to the middle vertex and then on to the bottom; each row gets
// x_a = A >> 10, x_b = B >> 10 and the sides' attributes. ends[k] (its fur coordinates 0..512)
// belongs to points[k]. Calling thread.
void FurWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], FurSpanFn span,
               const FurTarget& target);

// The face filler of "Fur rendering": one prepared face (its culling test passed; PackedPoints,
// float depths, rotated normals, TextureCoords) walked by the FurWalker inside face.region, with
// the fur coordinates the TextureCoords held to 0..512, the scene's float DepthBuffer, FurLayers
// and PixelLightTable. The SSE4.1 span where scene.sse42 says so, else its scalar twin.
void DrawFurFace(const raster::RasterScene& scene, const raster::PreparedFace& face);

}  // namespace varnel::pixel
