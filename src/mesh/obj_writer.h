// The Wavefront OBJ text of a saved object: one "v x y z" line per point and one "f a b c" line
// per face (indices from 1), lines ending with LF.
#pragma once

#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace varnel::mesh {

// The whole text, in a block from memory. Coordinates are written in the shortest form that reads
// back to the same float; every face index must be below the point count. Raises MemoryFailure
// when the block cannot be obtained.
platform::FileImage ObjText(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory);

}  // namespace varnel::mesh
