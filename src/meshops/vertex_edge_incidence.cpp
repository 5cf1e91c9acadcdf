// EdgeList checks and look-ups, and the vertex-edge incidence.

#include "meshops/vertex_edge_incidence.h"

#include <algorithm>

namespace varnel::meshops {

bool EdgeListUsable(const MeshStore& mesh) {
  const std::uint32_t u = mesh.edge_count;
  if (u == 0) return true;
  if (!mesh.edge_list.holds(u)) return false;
  const Edge* edges = mesh.edge_list.data();
  for (std::uint32_t e = 0; e < u; ++e) {
    if (edges[e].lower > edges[e].higher || edges[e].higher >= mesh.vertex_count) return false;
    if (e > 0 && !(edges[e - 1].lower < edges[e].lower ||
                   (edges[e - 1].lower == edges[e].lower && edges[e - 1].higher < edges[e].higher)))
      return false;
  }
  return true;
}

std::uint32_t FindEdge(const MeshStore& mesh, std::uint32_t a, std::uint32_t b) {
  if (!mesh.edge_list.holds(mesh.edge_count)) return kNoEdge;
  const Edge key = a < b ? Edge{a, b} : Edge{b, a};
  const Edge* begin = mesh.edge_list.data();
  const Edge* end = begin + mesh.edge_count;
  const auto before = [](const Edge& x, const Edge& y) {
    return x.lower < y.lower || (x.lower == y.lower && x.higher < y.higher);
  };
  const Edge* found = std::lower_bound(begin, end, key, before);
  return found != end && *found == key ? static_cast<std::uint32_t>(found - begin) : kNoEdge;
}

VertexEdgeIncidence BuildVertexEdgeIncidence(const MeshStore& mesh, Services& services) {
  VertexEdgeIncidence incidence;
  const std::size_t n = 2 * static_cast<std::size_t>(mesh.edge_count);
  incidence.records = services.memory.ObtainElements<KeyValue>(n);
  incidence.first = services.memory.ObtainElements<std::size_t>(mesh.vertex_count);
  {
    Block<KeyValue> scratch = services.memory.ObtainElements<KeyValue>(n);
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
