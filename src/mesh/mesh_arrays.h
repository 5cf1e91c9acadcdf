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
// Releases the derived arrays and ChunkIds, and Vertices and Faces unless keep_geometry.
void ReleaseMeshArrays(MeshStore& mesh, bool keep_geometry);
// Releases InsideVertexMarks and CollidedEdgeMarks and switches "Mark in vr" and "Ma Coll Ed" off.
void ClearMeshMarks(MeshStore& mesh, app::ControlPanel& panel);

}  // namespace varnel::mesh
