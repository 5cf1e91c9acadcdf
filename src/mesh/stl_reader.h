// The reader of STL files, binary and ASCII. STL stores every triangle's three corners apart, so
// corners at exactly equal positions are welded into one vertex as the file is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mesh/mesh_reading.h"
#include "platform/memory.h"

namespace varnel::mesh {

// The binary layout, which the writer shares: the header, then after the count one record a
// triangle.
inline constexpr std::size_t kStlHeaderBytes = 80;
inline constexpr std::size_t kStlTriangleBytes = 50;

// The image is a binary STL: an 80-byte header, a 32-bit triangle count n and 50 bytes per
// triangle. Decided by size, since a binary header may itself start with "solid": 84 + 50 n bytes
// exactly, or at least that many when the header does not start with "solid".
bool IsBinaryStl(std::span<const std::uint8_t> image);
// A binary STL, or text whose first word is "solid".
bool LooksLikeStl(std::span<const std::uint8_t> image);

// Reads the triangles (ASCII loops of more than three vertices as fans), welds their corners and
// places the object: the distinct positions in order of first appearance, the faces in file
// order. Scratch for the corners and the weld comes from `memory` once the counts are checked
// against the bytes present. A binary STL whose size cannot hold its count, a syntax error of an
// ASCII STL (named by line) or a file without triangles is refused.
MeshReadResult ReadStl(std::span<const std::uint8_t> image, platform::Memory& memory, const MeshPlacer& place);

}  // namespace varnel::mesh
