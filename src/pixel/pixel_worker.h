// The per-pixel worker of the models lit per pixel (RenderModes 15..20): on one quarter of the
// view it walks every face with the attribute walker (and, for depth peeling, first the fragment
// walker) and hands each row to the mode's pixel span.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "procedural/images.h"
#include "raster/raster_types.h"

namespace varnel::pixel {

// The depth-peeling fragment lists of one mode-20 frame: `count` float slots starting at
// 60000.1 (the frame's; null when count is 0). The AuxBuffer of a pixel with n > 0 fragments holds
// its first slot's index plus one (its n slots follow one another); a pixel without fragments
// holds 0.
struct FragmentStore {
  float* slots = nullptr;
  std::uint32_t count = 0;
};

// What the per-pixel workers of one frame read, and the planes they write. Arrays hold at least
// the counts given; faces holding an index outside the vertices are skipped.
struct PixelScene {
  int render_mode = 15;  // 15..20; any other draws nothing
  bool sse41 = false;    // the SSE4.1 spans (else their scalar twins, byte for byte the same)
  int width = 0;         // W, the row length of every plane
  int height = 0;        // H

  const Face* faces = nullptr;
  std::uint32_t face_count = 0;
  const Vec3* screen_vertices = nullptr;  // centred: pixels and depth
  std::uint32_t vertex_count = 0;
  const Vec3* rotated_vertex_normals = nullptr;
  const TexCoordF* float_texture_coords = nullptr;  // null: every vertex at (0, 0)

  const TextureImages* images = nullptr;  // the MainTexture
  const Lights* lights = nullptr;         // the PixelLightTable

  std::uint32_t* color = nullptr;        // ColorBuffer
  float* depth = nullptr;                // DepthBuffer: float depth, four layers in mode 19
  std::uint32_t* aux = nullptr;          // AuxBuffer: nearest depths (floats), or list addresses (20)
  std::uint8_t* layer_counts = nullptr;  // LayerCounts (mode 20)
  FragmentStore* fragments = nullptr;    // mode 20
};

// PixelWorker: the worker index is in the low two bits of parameter. Draws scene.render_mode into
// the worker's quarter (raster::RegionOf's quadrants: 0 top left, 1 top right, 2 bottom left, 3
// bottom right, W/2 x H/2 each; the view's sizes are even): in mode 20 first every face's
// fragments into the lists, then every face in order, without culling, with the AttributeWalker
// and the mode's span from the per-pixel span table. Writes only inside the quarter, so the four
// workers of one frame may run at once, and running them one after the other on one thread gives
// the same bytes.
void PixelWorker(const PixelScene& scene, std::uint32_t parameter);

}  // namespace varnel::pixel
