// Work arrays a frame needs per vertex or per face, kept from frame to frame and obtained again
// only when the object outgrows them: a frame then takes no memory at all, and the pages stay
// mapped and warm instead of faulting in anew every frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/memory.h"

namespace varnel::render {

struct FrameScratch {
  platform::Block<std::uint8_t> vertex_records;
  platform::Block<std::uint8_t> face_rows;  // of the faces, or of the edges for the line models
  // The binned passes' bins: each worker's place in each band's list, the lists' bounds, the lists.
  platform::Block<std::uint8_t> bin_cursors;
  platform::Block<std::uint8_t> bin_begins;
  platform::Block<std::uint8_t> bin_items;
  platform::Block<std::uint8_t> shadow_points;
  platform::Block<std::uint8_t> chunk_marks;     // the chunk deformation's per-vertex marker
  platform::Block<std::uint8_t> chunk_vertices;  // and its list of the chunk's vertices
  platform::Block<std::uint8_t> fragment_slots;  // depth peeling's FragmentStore
  platform::Block<std::uint8_t> overlay_items;   // the overlays' placed segments and markers
  platform::Block<std::uint8_t> overlay_lists;   // and their lists per tile of rows
  platform::Block<std::uint8_t> overlay_starts;  // where each range's lists begin
  // The same for the mesh-edit markers, which are placed while the frame draws, beside the others.
  platform::Block<std::uint8_t> edit_marker_items;
  platform::Block<std::uint8_t> edit_marker_lists;
  platform::Block<std::uint8_t> edit_marker_starts;
  // The normals, collided edges and inside-vertex marks, marked in masks of the view while the
  // frame draws (the segments placed first).
  platform::Block<std::uint8_t> normal_items;
  platform::Block<std::uint8_t> normal_mask;
  platform::Block<std::uint8_t> edge_items;
  platform::Block<std::uint8_t> edge_mask;
  platform::Block<std::uint8_t> inside_mask;
};

// Room for count elements of T in the block (64-byte aligned, as every block is); the contents
// are whatever the last frame left, so callers write every element they read.
template <class T>
T* ScratchFor(platform::Block<std::uint8_t>& block, platform::Memory& memory, std::size_t count) {
  const std::size_t wanted = count == 0 ? sizeof(T) : count;
  if (wanted > SIZE_MAX / sizeof(T)) throw platform::MemoryFailure();
  if (!block.held() || block.bytes() < wanted * sizeof(T)) block = memory.ObtainElements<std::uint8_t>(wanted * sizeof(T));
  return reinterpret_cast<T*>(block.data());
}

}  // namespace varnel::render
