// What every worker of one frame reads, raster or per pixel, gathered once per frame by the
// frame: the processor path, the view's size, the faces on their screen positions, the rotated
// vertex normals, the images, the lights and the picture. RasterScene and PixelScene begin with it.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "procedural/images.h"

namespace varnel::raster {

// Arrays hold at least the counts given; faces holding an index outside the vertices are skipped.
struct FrameScene {
  // The processor path decided at start-up: the SSE4.1 spans where the processor has SSE4.2,
  // otherwise their scalar twins (byte for byte the same pictures).
  bool sse42 = false;
  int width = 0;   // W, the row length of every plane
  int height = 0;  // H

  const mesh::Face* faces = nullptr;
  std::uint32_t face_count = 0;
  const math::Vec3* screen_vertices = nullptr;  // centred: pixels and depth
  std::uint32_t vertex_count = 0;
  const math::Vec3* rotated_vertex_normals = nullptr;

  const procedural::TextureImages* images = nullptr;
  const procedural::Lights* lights = nullptr;  // the PixelLightTable and LightPositions

  std::uint32_t* color = nullptr;  // ColorBuffer
};

}  // namespace varnel::raster
