// The per-pixel worker of the models lit per pixel: on one quarter of the view it walks every
// face with the attribute walker (and, for depth peeling, first the fragment walker) and hands
// each row to the model's pixel span.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "pixel/pixel_span_table.h"
#include "procedural/images.h"
#include "raster/frame_scene.h"
#include "raster/raster_types.h"

namespace varnel::pixel {

// The fragment lists of one depth-peeling frame: `count` float slots starting at
// 60000.1 (the frame's; null when count is 0). The AuxBuffer of a pixel with n > 0 fragments holds
// its first slot's index plus one (its n slots follow one another); a pixel without fragments
// holds 0.
struct FragmentStore {
  float* slots = nullptr;
  std::uint32_t count = 0;
};

// What the per-pixel workers of one frame read, and the planes they write: the frame's part
// (FrameScene) and the per-pixel pass's own.
struct PixelScene : raster::FrameScene {
  // The model's span (the SSE4.1 one or its scalar twin, as sse42 says) and the plane its
  // visibility test reads; without a span nothing is drawn.
  PixelSpan span = nullptr;
  PixelReference reference = PixelReference::NearestDepth;
  const mesh::TexCoordF* float_texture_coords = nullptr;  // null: every vertex at (0, 0)

  float* depth = nullptr;                // DepthBuffer: float depth, or the four layers of FourLayers
  std::uint32_t* aux = nullptr;          // AuxBuffer: nearest depths (floats), or the lists' addresses
  std::uint8_t* layer_counts = nullptr;  // LayerCounts (FragmentLists)
  FragmentStore* fragments = nullptr;    // FragmentLists
};

// PixelWorker: the worker index is in the low two bits of parameter. Draws with scene.span into
// the worker's quarter (raster::RegionOf's quadrants: 0 top left, 1 top right, 2 bottom left, 3
// bottom right, W/2 x H/2 each; the view's sizes are even): for a span reading FragmentLists
// first every face's fragments into the lists, then every face in order, without culling, with
// the AttributeWalker. Writes only inside the quarter, so the four
// workers of one frame may run at once, and running them one after the other on one thread gives
// the same bytes.
void PixelWorker(const PixelScene& scene, std::uint32_t parameter);

// The binned band's two regions: its rows in the columns of the left quarters and of the right
// ones. A span crossing the middle column starts anew there (the quarters cut it), so the pixels
// of the models lit per pixel depend on that cut: the band keeps it, and cuts nothing else.
std::array<raster::RasterRegion, 2> PixelBandRegions(int width, int height, raster::RowRange rows);
// What PixelWorker draws in the binned band of rows `rows` (its two PixelBandRegions), from the
// faces of `faces` alone, in their order: they must hold, ascending, every face that may reach
// those rows. Runs on the calling thread and writes only inside the band (the fragment lists of
// its pixels too), so bands that do not overlap may be drawn at once.
void PixelBand(const PixelScene& scene, raster::RowRange rows, std::span<const std::uint32_t> faces);

}  // namespace varnel::pixel
