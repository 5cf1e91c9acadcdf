// The "save obj." writers: "object.asc", "object.3ds" and "chunks.bin" (the shell puts them in
// its output folder), from the points given (the frame's ScreenVertices: the object as last
// drawn) and Faces. Main thread only. Each says whether its file was written, whole (a failed
// write leaves the file as it was), so that the command can tell the user which files it wrote.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "mesh/mesh_store.h"
#include "platform/memory.h"

namespace varnel::mesh {

inline constexpr char kAscObjectFileName[] = "object.asc";
inline constexpr char k3dsObjectFileName[] = "object.3ds";
inline constexpr char kChunkFileName[] = "chunks.bin";

enum class WriteResult : std::uint8_t {
  Written,
  NothingToWrite,  // the file's content does not exist (no ChunkIds); no file was touched
  Failed,          // the file could not be created or written whole
};

// Writes "object.asc" (or the path given): the first VertexCount of the points (fewer when there
// are fewer) and FaceCount faces as ASC text. Raises MemoryFailure when the text's block cannot
// be obtained.
WriteResult WriteAscObject(const MeshStore& mesh, std::span<const math::Vec3> points, platform::Memory& memory,
                           const std::string& path = kAscObjectFileName);
// Writes "object.3ds" from the points, as above, and Faces (true chunk lengths, unsigned 16-bit
// indices, several meshes for more than 65535 vertices or faces); leaves the counts unchanged.
// Raises MemoryFailure when a block cannot be obtained.
WriteResult Write3dsObject(const MeshStore& mesh, std::span<const math::Vec3> points, platform::Memory& memory,
                           const std::string& path = k3dsObjectFileName);
// Writes "chunks.bin", the FaceCount 16-bit ChunkIds in face order; nothing when there are no
// ChunkIds (an existing file keeps its contents).
WriteResult WriteChunkFile(const MeshStore& mesh, const std::string& path = kChunkFileName);

}  // namespace varnel::mesh
