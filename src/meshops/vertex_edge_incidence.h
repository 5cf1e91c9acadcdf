// The EdgeList seen from the vertices: which records exist, where an edge sits in the list, and
// the vertex-edge incidence that the crack search walks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mesh/mesh_store.h"
#include "meshops/pair_sort.h"
#include "platform/services.h"

namespace varnel::meshops {

inline constexpr std::uint32_t kNoEdge = 0xFFFFFFFFu;

// The EdgeList can describe the current object: held for EdgeCount records, strictly ascending by
// (lower, higher), every endpoint below V. Commands that read vertex data through the edges
// change nothing without it.
bool EdgeListUsable(const mesh::MeshStore& mesh);

// Finds edges by their endpoints in a usable EdgeList: the records whose lower endpoint is a form
// one run, ascending by the higher endpoint, and the finder knows where each run begins.
class EdgeFinder {
 public:
  // Raises MemoryFailure when the V + 1 run starts cannot be obtained. The list must be usable
  // (EdgeListUsable) and must outlive the finder.
  EdgeFinder(const mesh::MeshStore& mesh, platform::Memory& memory);
  // The position of the edge joining a and b (in either order), or kNoEdge (also when either is
  // not below V).
  std::uint32_t Find(std::uint32_t a, std::uint32_t b) const;

 private:
  const mesh::Edge* edges_;
  std::uint32_t vertex_count_;
  platform::Block<std::uint32_t> run_begin_;  // V + 1 entries
};

// For every EdgeList record e = (lower, higher) the two records (lower, e) and (higher, e), sorted
// by vertex with PairSort, and for every vertex the position of its first record (kNoRecord for a
// vertex on no edge). The order of one vertex's records is PairSort's, which the crack search
// follows.
struct VertexEdgeIncidence {
  static constexpr std::size_t kNoRecord = SIZE_MAX;
  platform::Block<KeyValue> records;   // 2U records: key = vertex, value = edge
  platform::Block<std::size_t> first;  // V entries
  std::size_t record_count = 0;

  // The edges at v in record order: for (k = first[v]; k < record_count && records[k].key == v; ++k).
};

// Builds the incidence of the EdgeList, which must be usable (EdgeListUsable). Raises
// MemoryFailure when its arrays cannot be obtained.
VertexEdgeIncidence BuildVertexEdgeIncidence(const mesh::MeshStore& mesh, platform::Services& services);

}  // namespace varnel::meshops
