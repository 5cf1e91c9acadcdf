// The PLY file of a saved object: binary little endian, the vertices as float x, y, z and the
// faces as a list of a uchar count and int indices ("vertex_indices"), the layout most readers
// expect.
#pragma once

#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace varnel::mesh {

// The whole file, in a block from memory of exactly its size. Every face index must be below the
// point count, and the point count at most 2^31 - 1 (the indices are signed 32-bit numbers).
// Raises MemoryFailure when the block cannot be obtained.
platform::FileImage PlyBinaryImage(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory);

}  // namespace varnel::mesh
