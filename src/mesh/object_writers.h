// The "save obj." writers: "object.asc", "object.3ds" and "chunks.bin" in the working directory,
// from ScreenVertices (the object as last drawn) and Faces.
#pragma once

#include "mesh/mesh_store.h"
#include "platform/memory.h"

namespace varnel::mesh {

void WriteAscObject(const MeshStore& mesh, Memory& memory);
void Write3dsObject(const MeshStore& mesh, Memory& memory);
// Writes nothing when there are no ChunkIds.
void WriteChunkFile(const MeshStore& mesh);

}  // namespace varnel::mesh
