// The reader of PLY files (ASCII, binary little endian and binary big endian): the x, y and z of
// the "vertex" element and the polygons of the "face" element's index list; every other element
// and property is stepped over by its declared type.
#pragma once

#include <cstdint>
#include <span>

#include "mesh/mesh_reading.h"

namespace varnel::mesh {

// The image starts with the line "ply".
bool LooksLikePly(std::span<const std::uint8_t> image);

// Reads the object: one vertex per "vertex" record (x, y, z of any numeric type), and per "face"
// record its "vertex_indices" (or "vertex_index") list, of any integer types, as a fan; a face of
// fewer than three indices gives no triangle. Every element's declared count is checked against
// the bytes after the header before anything is read; the whole data is checked (every index
// below the vertex count) by a first pass that allocates nothing, and a second pass writes into
// the placed spans. A bad header line, a count the bytes cannot hold, an index out of range or a
// file without triangles is refused with the reason.
MeshReadResult ReadPly(std::span<const std::uint8_t> image, const MeshPlacer& place);

}  // namespace varnel::mesh
