// The reader of OFF files (Object File Format) and the variants that add normals, colours or
// texture coordinates to the vertices (NOFF, COFF, STOFF and their combinations): the positions
// and the polygons, as fans.
#pragma once

#include <cstdint>
#include <span>

#include "mesh/mesh_reading.h"

namespace varnel::mesh {

// The first word of the image ends in "OFF" (after an optional prefix of the letters S, T, C, N).
bool LooksLikeOff(std::span<const std::uint8_t> image);

// Reads the object: after the keyword, the counts "V F E" (on the keyword's line or the next
// one), V vertex lines whose first three numbers are the position, and F face lines "n i1 .. in"
// (a face of fewer than three indices gives no triangle); what follows on a line (normals,
// colours, texture coordinates) and '#' comments are skipped. The counts are checked against the
// bytes before anything is read; the first pass checks every line and index and allocates
// nothing. The 4D and n-dimensional variants and binary OFF are refused by name.
MeshReadResult ReadOff(std::span<const std::uint8_t> image, const MeshPlacer& place);

}  // namespace varnel::mesh
