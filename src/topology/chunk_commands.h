// The chunk commands as the command dispatch runs them: "Srch Chunk", "sort chunk", the chunk
// click edits with their follow-up, and the detection that ends an object load.
#pragma once

#include <cstdint>

#include "math/vec.h"

namespace varnel::app {
struct System;
}

namespace varnel::topology {

// "Srch Chunk": ChunkIds released (when they exist with a ChunkCount), DetectChunks in its plain
// form stored as ChunkIds and ChunkCount, DrawStatistics.
void RunSearchChunks(app::System& system);
// "sort chunk": SortFacesByChunk.
void RunSortChunks(app::System& system);
// The edit of a left click that picked a chunk (SelectedChunk already set from the PickBuffer):
// MirrorChunk when "Mirror ch." is on, else DeleteChunk when "Del. chunk" is "del.", else
// InvertChunk when "Invert chn" is on; after any of them CompactFaces, RemoveUnusedVertices and
// RebuildDerived. view_rotation is the last frame's ViewRotation. Returns whether an edit ran
// (the click handling then ends).
bool RunChunkClickEdit(app::System& system, const Mat3& view_rotation);
// After the N and M loads: DetectChunks in its keep-incidence form stored as ChunkIds and
// ChunkCount, then RefreshDerived mode 3 with that incidence.
void DetectChunksAndRefresh(app::System& system);

}  // namespace varnel::topology
