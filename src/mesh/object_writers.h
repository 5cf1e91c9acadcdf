// The "save obj." writers: "object.asc", "object.3ds" and "chunks.bin" in the working directory,
// from ScreenVertices (the object as last drawn) and Faces. Main thread only. Results of file
// creation and writes are not examined: a file that cannot be created is simply not written.
#pragma once

#include "mesh/mesh_store.h"
#include "platform/memory.h"

namespace varnel::mesh {

inline constexpr char kAscObjectFileName[] = "object.asc";
inline constexpr char k3dsObjectFileName[] = "object.3ds";
inline constexpr char kChunkFileName[] = "chunks.bin";

// Writes "object.asc": VertexCount points of ScreenVertices and FaceCount faces as ASC text.
// Raises MemoryFailure when the text's block cannot be obtained.
void WriteAscObject(const MeshStore& mesh, Memory& memory);
// Writes "object.3ds" from ScreenVertices and Faces (true chunk lengths, unsigned 16-bit indices,
// several meshes for more than 65535 vertices or faces); leaves the counts unchanged. Raises
// MemoryFailure when a block cannot be obtained.
void Write3dsObject(const MeshStore& mesh, Memory& memory);
// Writes "chunks.bin", the FaceCount 16-bit ChunkIds in face order; nothing when there are no
// ChunkIds (an existing file keeps its contents).
void WriteChunkFile(const MeshStore& mesh);

}  // namespace varnel::mesh
