// The reader of Wavefront OBJ files: the positions of the `v` lines and the polygons of the `f`
// lines (as fans), in one object; everything else is skipped.
#pragma once

#include <cstdint>
#include <span>

#include "mesh/mesh_reading.h"

namespace varnel::mesh {

// Reads the object. A vertex is a position: every `v` line is one vertex, and a corner takes only
// its position index (the texture and normal indices of "v/vt/vn" are dropped). Indices count
// from 1; negative ones count back from the last `v` line before the face. Groups and objects
// (`o`, `g`) all belong to the one object; a line ending in a backslash continues on the next.
// Refused, naming the line: a `v` line without three numbers, a face of fewer than three
// corners, an index that is 0, not a number or past the vertices; and a file without triangles.
// Two passes: the first counts (allocating nothing), the second writes into the placed spans.
MeshReadResult ReadObj(std::span<const std::uint8_t> image, const MeshPlacer& place);

}  // namespace varnel::mesh
