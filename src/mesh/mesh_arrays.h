// Allocation and release of the MeshStore arrays, and the analysis marks.
#pragma once

#include "mesh/mesh_store.h"
#include "mesh/mesh_store_arrays.h"
#include "platform/memory.h"

namespace varnel::mesh {

// Which arrays AllocateMeshArrays obtains.
enum class MeshAllocation : std::uint8_t {
  // The derived arrays only (EdgeList, FaceNormals, VertexNormals, TextureCoords,
  // FloatTextureCoords).
  Derived,
  // ReleaseMeshArrays(all) first, then Vertices, Faces and the derived arrays.
  Replace,
  // Vertices, Faces and the derived arrays, releasing nothing first (an object built aside).
  Fresh,
};

// AllocateMeshArrays, capacities from the current V and F, new blocks zero-filled; Replace and
// Fresh also reset the FileUnits (the new vertices are in their own units). Raises
// MemoryFailure when a block cannot be obtained.
void AllocateMeshArrays(MeshStore& mesh, platform::Memory& memory, MeshAllocation which);
// The derived arrays but the EdgeList, obtained again (with the same capacities) only
// where missing or smaller than the current V and F; the others are kept as they are.
void EnsureDerivedArrays(MeshStore& mesh, platform::Memory& memory);
// Releases the derived arrays and ChunkIds, and Vertices and Faces unless keep_geometry.
void ReleaseMeshArrays(MeshStore& mesh, bool keep_geometry);
// Hands the vertices, faces, derived arrays, counts V and F and file units of `fresh` to the MeshStore,
// releasing the arrays (and ChunkIds) they replace; the other counts, the marks and the
// ChunkTable stay for the caller's refresh and clean-up.
void TakeMeshArrays(MeshStore& mesh, MeshStore& fresh);
// The bytes AllocateMeshArrays takes from the Memory for an object of V vertices and F faces
// (Vertices, Faces and the derived arrays, as Memory::Charge counts them), with ChunkIds for the
// F faces. Counts past 32 bits are allowed: the answer is what such an object would need.
std::uint64_t MeshArraysBytes(std::uint64_t vertices, std::uint64_t faces);
// Releases InsideVertexMarks and CollidedEdgeMarks (the shell also switches their buttons off).
void ClearMeshMarks(MeshStore& mesh);

}  // namespace varnel::mesh
