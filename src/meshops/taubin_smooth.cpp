// Taubin smoothing on the surface's neighbour lists: every pass writes a fresh copy of the
// positions from the previous one, each worker its own range of positions.

#include <algorithm>
#include <utility>

#include "meshops/repairs.h"
#include "meshops/surface_topology.h"

namespace varnel::meshops {

// The positive factor pulls a position toward the mean of its neighbours, and the slightly larger
// negative one pushes it back out, which counters the shrinking of plain averaging. Here 1 / 0.5 -
// 1 / 0.53 is about 0.113.
bool TaubinSmooth(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, std::uint32_t iterations) {
  // The pair of factors of Taubin's paper: the pass band ends near 1 / lambda + 1 / mu = 0.11.
  return SmoothSurface(mesh, services, worker_count, iterations, 0.5f, -0.53f);
}

// Returns whether a vertex changed; with no vertices, faces or iterations it returns false and
// leaves the mesh alone.
bool SmoothSurface(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, std::uint32_t iterations,
                   float lambda, float mu) {
  const std::uint32_t v_count = mesh.vertex_count;
  if (v_count == 0 || mesh.face_count == 0 || iterations == 0) return false;
  services.progress.Message("Smooth ..");
  const PositionClasses classes = ClassifyPositions(mesh, services.memory);
  platform::Block<std::uint32_t> begin = services.memory.ObtainElements<std::uint32_t>(static_cast<std::size_t>(v_count) + 1);
  platform::Block<std::uint32_t> neighbours;
  platform::Block<std::uint8_t> fixed = services.memory.ObtainElements<std::uint8_t>(v_count);
  {
    const EdgeGroups groups = GroupEdges(mesh, classes, services, worker_count);
    const EdgeUse* uses = groups.uses.data();
    ForEachEdge(groups, 0, v_count, [&](std::uint32_t lower, std::uint32_t i, std::uint32_t j) {
      // An edge is one run however many faces use it, so each neighbour is listed once and weighs
      // the same. Only canonical vertices get a list; their duplicates keep an empty range.
      ++begin[lower + 1];
      ++begin[uses[i].higher + 1];
      // An edge of one face or of three and more: its ends hold the surface in place.
      if (j - i != 2) fixed[lower] = fixed[uses[i].higher] = 1;
    });
    for (std::uint32_t v = 0; v < v_count; ++v) begin[v + 1] += begin[v];
    neighbours = services.memory.ObtainElements<std::uint32_t>(begin[v_count]);
    platform::Block<std::uint32_t> fill = services.memory.ObtainElements<std::uint32_t>(v_count);
    std::copy(begin.data(), begin.data() + v_count, fill.data());
    ForEachEdge(groups, 0, v_count, [&](std::uint32_t lower, std::uint32_t i, std::uint32_t) {
      neighbours[fill[lower]++] = uses[i].higher;
      neighbours[fill[uses[i].higher]++] = lower;
    });
  }

  // A pass reads only current and writes only next, so the result does not depend on how the
  // vertices are divided among workers.
  platform::Block<math::Vec3> current = services.memory.ObtainElements<math::Vec3>(v_count);
  platform::Block<math::Vec3> next = services.memory.ObtainElements<math::Vec3>(v_count);
  std::copy(mesh.vertices.data(), mesh.vertices.data() + v_count, current.data());
  auto pass = [&](float factor) {
    ForRanges(services, worker_count, v_count, [&](std::uint32_t first, std::uint32_t last, std::uint32_t) {
      const math::Vec3* from = current.data();
      math::Vec3* to = next.data();
      for (std::uint32_t v = first; v < last; ++v) {
        const std::uint32_t b = begin[v], e = begin[v + 1];
        // Held vertices still have to be copied, because next becomes current after the pass. The
        // empty range must be caught here too, as e - b is a divisor below.
        if (fixed[v] || b == e) {
          to[v] = from[v];
          continue;
        }
        float sx = 0, sy = 0, sz = 0;
        for (std::uint32_t k = b; k < e; ++k) {
          const math::Vec3& q = from[neighbours[k]];
          sx += q.x;
          sy += q.y;
          sz += q.z;
        }
        const float inverse = 1.0f / static_cast<float>(e - b);
        const math::Vec3& p = from[v];
        // With p.x at 0 and a mean of 1, factor 0.5 gives 0.5; if the mean stayed at 1, the pass
        // with -0.53 would then give 0.235.
        to[v] = {p.x + factor * (sx * inverse - p.x), p.y + factor * (sy * inverse - p.y),
                 p.z + factor * (sz * inverse - p.z)};
      }
    });
    // Exchanges the blocks after all ranges are done, so current holds the newest positions for
    // the next pass and for the write-back.
    std::swap(current, next);
  };
  for (std::uint32_t i = 0; i < iterations; ++i) {
    pass(lambda);
    // A mu of 0 would only copy the positions, so the pass is left out and plain averaging
    // remains.
    if (mu != 0) pass(mu);
  }
  bool moved = false;
  for (std::uint32_t v = 0; v < v_count; ++v) {
    // Duplicates take the position of their canonical vertex, the only one of the class that the
    // passes move. Without this the surface would tear open along its seams.
    const math::Vec3 q = current[classes.canonical[v]];
    moved = moved || !(q == mesh.vertices[v]);
    mesh.vertices[v] = q;
  }
  services.progress.Clear();
  return moved;
}

}  // namespace varnel::meshops
