// The counts of an object that a command makes larger.
#pragma once

#include <cstdint>

#include "mesh/mesh_reading.h"
#include "platform/memory.h"

namespace varnel::meshops {

// Face indices are 32-bit and the sorts compare vertex and face numbers as signed 32-bit keys,
// so an object of more than 2^31 - 1 vertices or faces cannot be held: asking for one fails like
// an allocation that cannot be had (MemoryFailure), before anything is changed.
inline std::uint32_t GrownCount(std::uint64_t count) {
  if (count > mesh::kMaxObjectCount) throw platform::MemoryFailure();
  return static_cast<std::uint32_t>(count);
}

}  // namespace varnel::meshops
