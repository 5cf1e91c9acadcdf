// Welding of exactly equal positions: the corners of a file that stores each triangle's corners
// apart (STL) become shared vertices, numbered in the order they first appear.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "math/vec.h"
#include "platform/memory.h"

namespace varnel::mesh {

// Welds the corners whose three coordinates have equal bits (so -0 and +0 stay apart). On return
// the first k entries of `corners` are the distinct positions in order of first appearance, and
// indices[i] is the number (below k) of corner i; returns k. Nothing when more than `max_vertices`
// distinct positions are found (the corners are then partly rearranged). indices.size() must be
// corners.size(). Scratch: a hash table of about one 8-byte slot per corner, obtained from
// `memory` (raises MemoryFailure when it cannot be had).
std::optional<std::uint32_t> WeldEqualPositions(std::span<math::Vec3> corners, std::span<std::uint32_t> indices,
                                                std::uint32_t max_vertices, platform::Memory& memory);

}  // namespace varnel::mesh
