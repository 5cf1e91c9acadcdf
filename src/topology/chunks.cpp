// Chunk detection and edits. (Placeholder until the mesh processing core lands.)

#include "topology/chunks.h"

namespace varnel::topology {

ChunkResult DetectChunks(MeshStore&, Services&, ChunkForm) { return {}; }
void SortFacesByChunk(MeshStore&, Services&) {}
void DeleteChunk(MeshStore&, std::int32_t) {}
void InvertChunk(MeshStore&, std::int32_t) {}
void MirrorChunk(MeshStore&, Services&, std::int32_t, const Mat3&, std::int32_t, std::int32_t) {}

}  // namespace varnel::topology
