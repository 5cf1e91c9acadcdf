// EdgeList checks and look-ups, and the vertex-edge incidence.

#include "meshops/vertex_edge_incidence.h"

#include <algorithm>

namespace varnel::meshops {

bool EdgeListUsable(const mesh::MeshStore& mesh) {
  const std::uint32_t u = mesh.edge_count;
  if (u == 0) return true;
  if (!mesh.edge_list.holds(u)) return false;
  const mesh::Edge* edges = mesh.edge_list.data();
  for (std::uint32_t e = 0; e < u; ++e) {
    if (edges[e].lower > edges[e].higher || edges[e].higher >= mesh.vertex_count) return false;
    if (e > 0 && !(edges[e - 1].lower < edges[e].lower ||
                   (edges[e - 1].lower == edges[e].lower && edges[e - 1].higher < edges[e].higher)))
      return false;
  }
  return true;
}

EdgeFinder::EdgeFinder(const mesh::MeshStore& mesh, platform::Memory& memory)
    : edges_(mesh.edge_list.data()),
      vertex_count_(mesh.vertex_count),
      run_begin_(memory.ObtainElements<std::uint32_t>(static_cast<std::size_t>(mesh.vertex_count) + 1)) {
  // Count the records of each lower endpoint, then turn the counts into run starts.
  std::uint32_t* begin = run_begin_.data();
  for (std::uint32_t e = 0; e < mesh.edge_count; ++e) ++begin[edges_[e].lower + 1];
  for (std::uint32_t v = 0; v < mesh.vertex_count; ++v) begin[v + 1] += begin[v];
}

std::uint32_t EdgeFinder::Find(std::uint32_t a, std::uint32_t b) const {
  const std::uint32_t lower = std::min(a, b), higher = std::max(a, b);
  if (higher >= vertex_count_) return kNoEdge;
  const mesh::Edge* first = edges_ + run_begin_[lower];
  const mesh::Edge* last = edges_ + run_begin_[lower + 1];
  // Most runs hold a handful of records; a vertex shared by very many edges is searched by halves.
  constexpr std::ptrdiff_t kShortRun = 16;
  if (last - first > kShortRun) {
    first = std::lower_bound(first, last, higher, [](const mesh::Edge& e, std::uint32_t h) { return e.higher < h; });
    return first != last && first->higher == higher ? static_cast<std::uint32_t>(first - edges_) : kNoEdge;
  }
  for (; first != last; ++first)
    if (first->higher == higher) return static_cast<std::uint32_t>(first - edges_);
  return kNoEdge;
}

VertexEdgeIncidence BuildVertexEdgeIncidence(const mesh::MeshStore& mesh, platform::Services& services) {
  VertexEdgeIncidence incidence;
  const std::size_t n = 2 * static_cast<std::size_t>(mesh.edge_count);
  incidence.records = services.memory.ObtainElements<KeyValue>(n);
  incidence.first = services.memory.ObtainElements<std::size_t>(mesh.vertex_count);
  {
    platform::Block<KeyValue> scratch = services.memory.ObtainElements<KeyValue>(n);
    KeyValue* r = incidence.records.data();
    for (std::uint32_t e = 0; e < mesh.edge_count; ++e) {
      r[2 * static_cast<std::size_t>(e)] = {mesh.edge_list[e].lower, e};
      r[2 * static_cast<std::size_t>(e) + 1] = {mesh.edge_list[e].higher, e};
    }
    PairSort(r, scratch.data(), n);
  }
  std::fill(incidence.first.data(), incidence.first.data() + mesh.vertex_count, VertexEdgeIncidence::kNoRecord);
  // The records are sorted by vertex, so each vertex's first record is where its run begins.
  for (std::size_t k = n; k-- > 0;) incidence.first[incidence.records[k].key] = k;
  incidence.record_count = n;
  return incidence;
}

}  // namespace varnel::meshops
