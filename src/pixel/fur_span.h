// The FurSpan: one row of a face drawn lit per pixel in the fur model, with up to
// seven strand points plotted from each visible pixel along its screen-space normal, where the
// FurLayers say a strand exists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/pixel_spans.h"
#include "procedural/images.h"
#include "raster/raster_types.h"

namespace varnel::pixel {

inline constexpr std::size_t kFurLayerBytes = 512 * 512;
inline constexpr int kFurLayerCount = 9;
// Strand point k = 1 .. 7 reads layer k - 1 and lies 4 k pixels out along the normal.
inline constexpr int kStrandPoints = 7;
inline constexpr float kStrandStep = 4.0f;
// A strand point keeps this far inside the quarter (x_min + 2 < px <= x_max - 2, the same in y),
// so that a worker never writes outside its quarter.
inline constexpr int kStrandMargin = 2;
// A strand point's colour: b x 32 as a 32-bit value, b the layer's byte.
inline constexpr std::uint32_t kStrandColourScale = 32;

// What every fur row of one worker shares. The region lies inside the view of row length
// width; the planes hold every pixel of the view.
struct FurTarget {
  raster::RasterRegion region;     // rows y_min <= y < y_max, columns x_min <= x < x_max
  int width = 0;                   // W
  std::uint32_t* color = nullptr;  // ColorBuffer
  float* depth = nullptr;          // DepthBuffer, float depth
  // The FurLayers: kFurLayerCount layers of kFurLayerBytes bytes, layer L at L x kFurLayerBytes.
  // Only layers 0..6 are looked up; a fur texel held at 512 reaches at most 512 bytes into
  // layer 7, which is why all nine must be there.
  const std::uint8_t* layers = nullptr;
  const procedural::PixelLight* lights = nullptr;  // the three PixelLightTable entries
};

// One fur row: ends a and b in either order on row y, each with its normal (fourth lane 0), its
// fur coordinates (u, v), each 0..512, and its float depth z.
struct FurSpanRow {
  int x_a = 0, x_b = 0;
  int y = 0;
  PixelEnd a, b;
  const FurTarget* target = nullptr;
};

// FurSpan: the row frame of the pixel spans (order, clip to the region, steps). Then per pixel
// x_a <= x < x_b, p = y W + x:
// 1. Unless z < depth[p], nothing (no strands either); else depth[p] = z.
// 2. n = the normal at unit length; for each light d = L . n (not clamped),
//    c = min(255, d D + d^8 S); the pixel's colour is round(acc) held to bytes, acc the lane-wise
//    maximum of the c from 0.
// 3. The fur texel t = floor(v') + 512 floor(u'), u' and v' the fur coordinates held to 0..512.
// 4. For k = 1..7 with b = layers[k - 1][t] not 0: the point (x + round(4 k n.x),
//    y + round(4 k n.y)), inside the strand window, at depth zz = z + 4 k n.z: where zz is nearer
//    than the depth there, that depth becomes zz and the colour b x 32.
// Writes only inside the region, so four workers with disjoint regions may run at once.
void FurSpan(const FurSpanRow& row);

// The same span in plain scalar arithmetic, step for step (the reference of the SSE4.1 span).
namespace scalar {
void FurSpan(const FurSpanRow& row);
}  // namespace scalar

using FurSpanFn = void (*)(const FurSpanRow& row);

// The span of the processor path decided at start-up: the SSE4.1 one with SSE4.2, else its twin.
constexpr FurSpanFn ChooseFurSpan(bool sse42) { return sse42 ? FurSpan : scalar::FurSpan; }

}  // namespace varnel::pixel
