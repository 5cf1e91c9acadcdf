// The reader of 3D Studio ASCII exports (.asc). It does not parse lines or fields: it finds a few
// keywords by plain, case-sensitive byte search and reads the numbers after them. Only the first
// object of the image is read.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "mesh/object_counts.h"

namespace varnel::mesh {

// CountAsc: the counts ReadAsc will write. The image is an ASC object when its header is
// complete: "Vertices", then a vertex count, then "Face", then a face count. The counts are the
// header's, reduced to what the image really holds: the vertex entries read before the image
// ends, and the face entries read before it ends whose three indices are below that vertex
// count (a face with an index out of range is dropped). So a header that claims a billion
// vertices costs only what its entries describe.
ObjectScan CountAsc(std::span<const std::uint8_t> image);

// ReadAsc: reads the image as CountAsc does and writes its vertices and faces. vertices must
// hold counts.vertex_count + 1 elements and faces counts.face_count + 1 (an all-ones 32-bit word
// is written directly after the last vertex and after the last face). Returns what it wrote;
// nothing is written beyond the spans.
ObjectCounts ReadAsc(std::span<const std::uint8_t> image, std::span<math::Vec3> vertices, std::span<Face> faces);

// The coordinate form: an optional '-', decimal digits, optionally '.' and further digits, of
// which at most 7 are used; it ends at the first other character (so an exponent is not read).
// Accumulated in extended precision and rounded to float; values beyond the float range become
// the largest float of their sign. `end` receives the offset just past the number.
float ReadAscReal(std::span<const std::uint8_t> text, std::size_t begin, std::size_t* end = nullptr);

}  // namespace varnel::mesh
