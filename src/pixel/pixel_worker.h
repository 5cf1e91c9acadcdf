// The per-pixel worker of the models lit per pixel (RenderModes 15..20): on one quarter of the
// view it walks every face with the attribute walker (and, for depth peeling, first the fragment
// walker) and hands each row to the mode's pixel span.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "procedural/images.h"

namespace varnel::pixel {

// The depth-peeling fragment lists of one mode-20 frame: `count` float slots starting at
// 60000.1. The AuxBuffer of a pixel with n > 0 fragments holds its first slot's index plus one
// (its n slots follow one another); a pixel without fragments holds 0.
struct FragmentStore {
  Block<float> slots;
  std::uint32_t count = 0;
};

// What the per-pixel workers of one frame read, and the planes they write. Arrays hold at least
// the counts given.
struct PixelScene {
  int render_mode = 15;
  int width = 0;   // W, the row length of every plane
  int height = 0;  // H

  const Face* faces = nullptr;
  std::uint32_t face_count = 0;
  const Vec3* screen_vertices = nullptr;  // centred: pixels and depth
  std::uint32_t vertex_count = 0;
  const Vec3* rotated_vertex_normals = nullptr;
  const TexCoordF* float_texture_coords = nullptr;

  const TextureImages* images = nullptr;
  const Lights* lights = nullptr;  // the PixelLightTable and LightPositions

  std::uint32_t* color = nullptr;        // ColorBuffer
  float* depth = nullptr;                // DepthBuffer: float depth, four layers in mode 19
  float* aux = nullptr;                  // AuxBuffer: nearest depths, or (mode 20) fragment addresses
  std::uint8_t* layer_counts = nullptr;  // LayerCounts (mode 20)
  FragmentStore* fragments = nullptr;    // mode 20
};

// PixelWorker: the worker index is in the low two bits of parameter. Draws scene.render_mode into
// the worker's quarter; safe to run on the four workers of one frame at once.
void PixelWorker(const PixelScene& scene, std::uint32_t parameter);

}  // namespace varnel::pixel
