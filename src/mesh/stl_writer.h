// The binary STL file of a saved object: an 80-byte header (which does not start with "solid",
// so that no reader takes the file for text), the triangle count, then per face its unit normal,
// its three corners and a zero attribute word.
#pragma once

#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace varnel::mesh {

// The whole file, in a block from memory of exactly its size. The normal is that of the corners
// in their winding (right hand), zero for a face without area. Every face index must be below
// the point count. Raises MemoryFailure when the block cannot be obtained.
platform::FileImage StlBinaryImage(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory);

}  // namespace varnel::mesh
