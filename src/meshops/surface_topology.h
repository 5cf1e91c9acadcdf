// The object seen as a surface: vertices at one position counted as one (a file that splits its
// vertices along texture seams still describes one closed surface), and every edge between two
// such positions with the face corners that use it. The report and the repairs read these.
#pragma once

#include <array>
#include <cstdint>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// For every vertex, the lowest index of a vertex at the same position: coordinates compared as
// floats, so -0 and +0 are one position (a NaN coordinate matches nothing, its vertex stays
// alone). class_count is the number of distinct positions.
struct PositionClasses {
  platform::Block<std::uint32_t> canonical;  // V entries
  std::uint32_t vertex_count = 0;
  std::uint32_t class_count = 0;
};
// Every face index must be below V. Command thread.
PositionClasses ClassifyPositions(const mesh::MeshStore& mesh, platform::Memory& memory);

// A corner is 3 f + k: face f's vertex k, and the edge from it to the face's vertex k + 1 (mod 3).
inline std::uint32_t CornerFace(std::uint32_t corner) { return corner / 3; }
inline std::uint32_t NextCorner(std::uint32_t corner) { return corner % 3 == 2 ? corner - 2 : corner + 1; }

// One use of an edge by a corner: the edge's higher position class and the corner.
struct EdgeUse {
  std::uint32_t higher = 0;
  std::uint32_t corner = 0;
};

// Every edge between two distinct position classes with the corners that use it, bucketed by
// its lower class: the uses of the edges whose lower class is v are uses[begin[v] .. begin[v + 1]
// - 1], ordered by higher class and then by corner, so each edge is one run of equal `higher`.
// Edges whose two ends are one class (a collapsed face's) are left out.
struct EdgeGroups {
  platform::Block<std::uint32_t> begin;  // V + 1 entries
  platform::Block<EdgeUse> uses;         // use_count entries, at most 3 F
  std::uint32_t vertex_count = 0;
  std::uint32_t use_count = 0;
  std::uint32_t edge_count = 0;  // the runs: distinct edges
};
// Raises MemoryFailure for more than 2^32 / 3 faces, or when a block cannot be obtained. The
// buckets are ordered on up to worker_count workers (1 .. kMaxSpreadWorkers). Command thread.
EdgeGroups GroupEdges(const mesh::MeshStore& mesh, const PositionClasses& classes, platform::Services& services,
                      std::uint32_t worker_count);
// Runs f(lower, i, j) for every edge whose lower class is in [first, last): its uses are
// uses[i .. j - 1].
template <class F>
void ForEachEdge(const EdgeGroups& groups, std::uint32_t first, std::uint32_t last, F&& f) {
  const EdgeUse* uses = groups.uses.data();
  for (std::uint32_t v = first; v < last; ++v)
    for (std::uint32_t i = groups.begin[v], end = groups.begin[v + 1]; i < end;) {
      std::uint32_t j = i + 1;
      while (j < end && uses[j].higher == uses[i].higher) ++j;
      f(v, i, j);
      i = j;
    }
}
// The bucket position of the edge between classes a and b (in either order), or kNoUse.
inline constexpr std::uint32_t kNoUse = 0xFFFFFFFFu;
std::uint32_t FindEdge(const EdgeGroups& groups, std::uint32_t a, std::uint32_t b);

// For every corner, the other corner of its edge when exactly two corners use the edge, or one
// of the marks below.
inline constexpr std::uint32_t kBoundaryCorner = 0xFFFFFFFFu;  // the only use of its edge
inline constexpr std::uint32_t kCrowdedCorner = 0xFFFFFFFEu;   // one of three uses or more
inline constexpr std::uint32_t kCollapsedCorner = 0xFFFFFFFDu;  // its edge joins one class to itself
inline bool IsLinked(std::uint32_t partner) { return partner < kCollapsedCorner; }
platform::Block<std::uint32_t> LinkCorners(const mesh::MeshStore& mesh, const EdgeGroups& groups, platform::Services& services,
                                 std::uint32_t worker_count);

// Runs f(begin, end, worker) over [0, count) cut into worker_count ranges (at most
// kMaxSpreadWorkers, fewer for a small count), each on its own worker.
template <class F>
void ForRanges(platform::Services& services, std::uint32_t worker_count, std::uint32_t count, F&& f);

// A union-find over n elements with path halving; the root of a set is its lowest element, so
// roots do not depend on the order of the unions.
class DisjointSets {
 public:
  DisjointSets(platform::Memory& memory, std::uint32_t n);
  std::uint32_t Find(std::uint32_t x);
  void Unite(std::uint32_t a, std::uint32_t b);

 private:
  platform::Block<std::uint32_t> parent_;
};

template <class F>
void ForRanges(platform::Services& services, std::uint32_t worker_count, std::uint32_t count, F&& f) {
  // Below a few thousand elements a second worker costs more than it saves.
  constexpr std::uint32_t kPerWorker = 4096;
  std::uint32_t n = worker_count < 1 ? 1 : worker_count;
  if (n > platform::kMaxSpreadWorkers) n = platform::kMaxSpreadWorkers;
  if (count / kPerWorker < n) n = count / kPerWorker < 1 ? 1 : count / kPerWorker;
  if (n == 1) {
    f(std::uint32_t{0}, count, std::uint32_t{0});
    return;
  }
  services.workers.Spread(
      [&](std::uint32_t w) {
        const auto begin = static_cast<std::uint32_t>(std::uint64_t{count} * w / n);
        const auto end = static_cast<std::uint32_t>(std::uint64_t{count} * (w + 1) / n);
        f(begin, end, w);
      },
      n);
}

}  // namespace varnel::meshops
