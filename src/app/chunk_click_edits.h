// The chunk click edits: a click on a chunk marker while "Mirror ch.", "Del. chunk" or "Invert
// chn" is on edits that chunk. Main thread only.
#pragma once

#include <cstdint>

namespace varnel::app {

struct System;

// When one of the chunk tools is on (the first of "Mirror ch." "on", "Del. chunk" "del.",
// "Invert chn" "on"): its edit of the chunk, then CompactFaces, RemoveUnusedVertices and
// RebuildDerived, as one undo step under the tool's label; the click then selects nothing for the
// mesh edit. Returns whether a tool ran; without one nothing changes.
bool RunChunkTool(System& system, std::int32_t chunk);

}  // namespace varnel::app
