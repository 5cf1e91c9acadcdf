// Allocation and release of the MeshStore arrays, and the analysis marks.
#pragma once

#include "app/control_panel.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"

namespace varnel::mesh {

// AllocateMeshArrays, capacities from the current V and F, new blocks zero-filled:
//   mode 0: the derived arrays only (EdgeList, FaceNormals, RotatedFaceNormals, VertexNormals,
//           RotatedVertexNormals, ScreenVertices, TextureCoords, FloatTextureCoords);
//   mode 1: ReleaseMeshArrays(all) first, then Vertices, Faces and the derived arrays;
//   mode 2: Vertices, Faces and the derived arrays, releasing nothing first.
// Raises MemoryFailure when a block cannot be obtained.
void AllocateMeshArrays(MeshStore& mesh, Memory& memory, int mode);
// The derived arrays of mode 0 but the EdgeList, obtained again (with the same capacities) only
// where missing or smaller than the current V and F; the others are kept as they are.
void EnsureDerivedArrays(MeshStore& mesh, Memory& memory);
// The spare room after the last element of Faces, the EdgeList and the per-face and per-vertex
// normal and screen arrays.
inline constexpr std::size_t kFaceArraySpareBytes = 65536;
// Releases the derived arrays and ChunkIds, and Vertices and Faces unless keep_geometry.
void ReleaseMeshArrays(MeshStore& mesh, bool keep_geometry);
// Releases InsideVertexMarks and CollidedEdgeMarks and switches "Mark in vr" and "Ma Coll Ed" off.
void ClearMeshMarks(MeshStore& mesh, app::ControlPanel& panel);

}  // namespace varnel::mesh
