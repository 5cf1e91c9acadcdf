// The 3DS bytes of "object.3ds": the main chunk with a version, the editor data with a mesh
// version, and one named triangle mesh per group of at most 65535 vertices and 65535 faces, every
// chunk with its true length and every index an unsigned 16-bit value.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace varnel::mesh {

inline constexpr std::uint32_t kMax3dsMeshCount = 65535;  // vertices, and faces, of one 3DS mesh
inline constexpr std::uint32_t k3dsVersion = 3;

// The file for the points and faces. An object of at most 65535 vertices and faces becomes one
// mesh named "Object01" with the points in order and the faces unchanged. A larger one is split,
// in face order, into meshes "Object01", "Object02", ... that each hold the vertices their faces
// use (a vertex shared by two meshes is written in both) with the faces renumbered; vertices no
// face uses follow in the last meshes. Reading the file back gives the same triangles. Faces with
// an index not below the point count cannot be written and are left out. Raises MemoryFailure
// when a block cannot be obtained; gives an empty image (size 0) for an object too large for the
// 32-bit chunk lengths.
platform::FileImage Object3dsImage(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory);

}  // namespace varnel::mesh
