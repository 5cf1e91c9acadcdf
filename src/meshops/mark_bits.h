// The analysis marks read as bits, least significant bit first: InsideVertexMarks (bit v of byte
// v / 8; a clear bit marks an inside vertex) and CollidedEdgeMarks (bit e of byte e / 8 for
// EdgeList record e; a set bit marks a collided edge). A mark block made for a smaller object
// says nothing about the indices past its end: they read as seen and as not collided.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mesh/mesh_store.h"

namespace varnel::meshops {

// Bit i of the block; false when the block is missing or too short to hold it.
inline bool MarkBit(const platform::Block<std::uint8_t>& marks, std::size_t i) {
  return marks.held() && i / 8 < marks.bytes() && ((marks[i / 8] >> (i % 8)) & 1u) != 0;
}

// Vertex v is an inside vertex: InsideVertexMarks exist, cover v, and its bit is clear.
inline bool IsInsideVertex(const mesh::MeshStore& mesh, std::uint32_t v) {
  const platform::Block<std::uint8_t>& marks = mesh.inside_vertex_marks;
  return marks.held() && v / 8 < marks.bytes() && !MarkBit(marks, v);
}

inline bool IsCollidedEdge(const mesh::MeshStore& mesh, std::uint32_t e) { return MarkBit(mesh.collided_edge_marks, e); }

}  // namespace varnel::meshops
