// The RenderArena: the seven per-pixel planes of the view in one block, reserved at start-up for
// N = VW x VH pixels (and again for a larger N when the view outgrows them).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/memory.h"
#include "raster/raster_types.h"

namespace varnel::app {

// A PickBuffer pixel where nothing was drawn.
using raster::kNothingPicked;

struct RenderArena {
  platform::Block<std::uint8_t> block;
  std::size_t pixels = 0;  // N at the last reservation; every plane holds at least N pixels

  // The planes in address order, each with its size in bytes.
  std::uint8_t* handle_map = nullptr;     // N / 4: 2 bits per pixel, the texture-area handles
  std::uint8_t* layer_counts = nullptr;   // N + 32768: fragments per pixel
  std::uint32_t* color_buffer = nullptr;  // 4N + 131072: the picture, blue in the lowest byte
  std::uint32_t* aux_buffer = nullptr;    // 4N + 131072: nearest float depths or fragment addresses
  std::uint32_t* depth_buffer = nullptr;  // 16N + 524288: integer depth x 256 or float depth, 1..4 layers
  std::uint32_t* pick_buffer = nullptr;   // 8N + 262144: identifiers, one word a pixel, all ones for none
  std::uint8_t* shadow_mask = nullptr;    // 2N + 65536: pixels already darkened by the shadow

  // The view size for which the PickBuffer is known to hold no identifier (nothing has drawn into
  // it since the frame that cleared it), or 0 x 0: the next frame clears it.
  int pick_clear_width = 0, pick_clear_height = 0;

  std::size_t handle_map_bytes = 0, layer_counts_bytes = 0, color_buffer_bytes = 0,
              aux_buffer_bytes = 0, depth_buffer_bytes = 0, pick_buffer_bytes = 0,
              shadow_mask_bytes = 0;

  // Integer and float views of the depth plane; a frame uses one of them after its clear.
  std::int32_t* depth_int() { return reinterpret_cast<std::int32_t*>(depth_buffer); }
  float* depth_float() { return reinterpret_cast<float*>(depth_buffer); }
  float* aux_float() { return reinterpret_cast<float*>(aux_buffer); }
};

// Total bytes of the arena for N pixels.
std::size_t RenderArenaBytes(std::size_t pixels);
// Obtains a zero-filled arena for N pixels (the old one, if any, is released afterwards).
// Raises MemoryFailure when it cannot be obtained.
void ReserveRenderArena(RenderArena& arena, platform::Memory& memory, std::size_t pixels);
// Maps the pages of the planes nearly every frame draws into (the picture, the PickBuffer and
// one layer of depth, N pixels of each) by writing a zero into each page, so that the first
// frame does not stop at their first touches. For a fresh arena (all zero), before any frame:
// then it changes no byte.
void TouchFramePlanes(const RenderArena& arena);

}  // namespace varnel::app
