// Position classes, the edge groups and the corner links of the surface view of an object.

#include "meshops/surface_topology.h"

#include <algorithm>
#include <bit>

namespace varnel::meshops {
namespace {

// -0 becomes +0, so that the two hash alike; they already compare equal.
std::uint32_t PositionBits(float value) { return std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value); }

// Equal positions must give equal hashes, which is why the coordinates go through PositionBits
// first. The shifts between the coordinates make their order count, and the last fold brings high
// bits down, since the caller keeps only the low bits as a slot number.
std::uint64_t PositionHash(const math::Vec3& p) {
  std::uint64_t h = PositionBits(p.x) * 0x9E3779B97F4A7C15ull;
  h ^= (h >> 29) ^ (PositionBits(p.y) * 0xC2B2AE3D27D4EB4Full);
  h ^= (h >> 31) ^ (PositionBits(p.z) * 0x165667B19E3779F9ull);
  return h ^ (h >> 32);
}

// Buckets of this many uses or fewer are ordered by insertion; longer ones (a vertex shared by
// very many faces) by std::sort, so that such a vertex cannot make the grouping quadratic.
constexpr std::uint32_t kShortBucket = 24;

// No two uses share a corner, so this is a total order and both sorts in OrderBucket give the same
// sequence.
bool UseBefore(const EdgeUse& a, const EdgeUse& b) {
  return a.higher < b.higher || (a.higher == b.higher && a.corner < b.corner);
}

// Sorts the uses [first, last) in place; an empty bucket or one with a single use stays as it is.
void OrderBucket(EdgeUse* first, EdgeUse* last) {
  if (last - first > static_cast<std::ptrdiff_t>(kShortBucket)) {
    std::sort(first, last, UseBefore);
    return;
  }
  // GroupEdges fills buckets in corner order, so uses with equal `higher` already stand correctly
  // and only the classes need sorting. As (higher, corner), (7,0) (3,4) (7,9) becomes (3,4) (7,0)
  // (7,9).
  for (EdgeUse* i = first + 1; i < last; ++i) {
    const EdgeUse moving = *i;
    EdgeUse* j = i;
    for (; j > first && UseBefore(moving, j[-1]); --j) *j = j[-1];
    *j = moving;
  }
}

}  // namespace

// Looks each position up in an open-addressed hash table. Vertices are visited in ascending order,
// so the one that claims a slot is the lowest index of its class.
PositionClasses ClassifyPositions(const mesh::MeshStore& mesh, platform::Memory& memory) {
  PositionClasses classes;
  const std::uint32_t v_count = mesh.vertex_count;
  classes.vertex_count = v_count;
  classes.canonical = memory.ObtainElements<std::uint32_t>(v_count);
  // A power of two, so that slots - 1 works as a mask, and at least twice V, so that a probe
  // always reaches an empty slot. 100 vertices give 256 slots.
  std::size_t slots = 16;
  while (slots < 2 * static_cast<std::size_t>(v_count)) slots *= 2;
  // Each slot holds a vertex index + 1, 0 for an empty slot.
  platform::Block<std::uint32_t> table = memory.ObtainElements<std::uint32_t>(slots);
  const math::Vec3* p = mesh.vertices.data();
  for (std::uint32_t v = 0; v < v_count; ++v) {
    std::size_t s = PositionHash(p[v]) & (slots - 1);
    for (;; s = (s + 1) & (slots - 1)) {
      const std::uint32_t held = table[s];
      if (held == 0) {
        table[s] = v + 1;
        classes.canonical[v] = v;
        ++classes.class_count;
        break;
      }
      const math::Vec3& q = p[held - 1];
      // Different positions can meet in one slot, so the coordinates decide and not the hash. A
      // NaN fails here even against itself and probes on to an empty slot.
      if (q.x == p[v].x && q.y == p[v].y && q.z == p[v].z) {
        classes.canonical[v] = held - 1;
        break;
      }
    }
  }
  return classes;
}

EdgeGroups GroupEdges(const mesh::MeshStore& mesh, const PositionClasses& classes, platform::Services& services,
                      std::uint32_t worker_count) {
  const std::uint32_t f_count = mesh.face_count, v_count = mesh.vertex_count;
  // Multiplied in 64 bits so that the product cannot wrap. The bound also keeps every corner
  // number below the marks kCollapsedCorner, kCrowdedCorner and kBoundaryCorner.
  if (std::uint64_t{f_count} * 3 > 0xFFFFFFF0u) throw platform::MemoryFailure();
  EdgeGroups groups;
  groups.vertex_count = v_count;
  groups.begin = services.memory.ObtainElements<std::uint32_t>(static_cast<std::size_t>(v_count) + 1);
  const std::uint32_t* canonical = classes.canonical.data();
  const mesh::Face* faces = mesh.faces.data();
  std::uint32_t* begin = groups.begin.data();

  // Counting sort by the lower class: counts, then starts, then the uses in corner order.
  for (std::uint32_t f = 0; f < f_count; ++f)
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = canonical[faces[f][k]], b = canonical[faces[f][(k + 1) % 3]];
      // Counted one entry up, so that the running sum leaves the start of bucket v in begin[v].
      // Bucket sizes 2, 0, 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3.
      if (a != b) ++begin[std::min(a, b) + 1];
    }
  for (std::uint32_t v = 0; v < v_count; ++v) begin[v + 1] += begin[v];
  groups.use_count = begin[v_count];
  groups.uses = services.memory.ObtainElements<EdgeUse>(groups.use_count);
  {
    // A moving write position for each bucket; begin itself must keep the starts, which the
    // ordering and the lookups read.
    platform::Block<std::uint32_t> fill = services.memory.ObtainElements<std::uint32_t>(v_count);
    std::copy(begin, begin + v_count, fill.data());
    EdgeUse* uses = groups.uses.data();
    for (std::uint32_t f = 0; f < f_count; ++f)
      for (std::uint32_t k = 0; k < 3; ++k) {
        // Must skip the same edges as the counting loop above, or the buckets would overrun their
        // ranges.
        const std::uint32_t a = canonical[faces[f][k]], b = canonical[faces[f][(k + 1) % 3]];
        if (a != b) uses[fill[std::min(a, b)]++] = {std::max(a, b), 3 * f + k};
      }
  }

  // Each worker orders its own buckets and counts their runs.
  std::array<std::uint32_t, platform::kMaxSpreadWorkers> runs{};
  // Ranges of classes own disjoint slices of uses, and each worker writes its own element of runs,
  // so no locking is needed. Workers that ForRanges leaves out keep a count of 0.
  ForRanges(services, worker_count, v_count, [&](std::uint32_t first, std::uint32_t last, std::uint32_t w) {
    EdgeUse* uses = groups.uses.data();
    std::uint32_t count = 0;
    for (std::uint32_t v = first; v < last; ++v) {
      OrderBucket(uses + begin[v], uses + begin[v + 1]);
    }
    // Has to follow the ordering: in an unsorted bucket one edge could show up as several runs and
    // be counted more than once.
    ForEachEdge(groups, first, last, [&](std::uint32_t, std::uint32_t, std::uint32_t) { ++count; });
    runs[w] = count;
  });
  for (std::uint32_t r : runs) groups.edge_count += r;
  return groups;
}

// Takes position classes, not raw vertex indices. The result is the position in uses of the edge's
// first use, the one with the lowest corner, and not a running edge number.
std::uint32_t FindEdge(const EdgeGroups& groups, std::uint32_t a, std::uint32_t b) {
  const std::uint32_t lower = std::min(a, b), higher = std::max(a, b);
  // Checking the higher class covers the lower one too, so begin[lower + 1] stays within the V + 1
  // entries.
  if (higher >= groups.vertex_count || lower == higher) return kNoUse;
  const EdgeUse* uses = groups.uses.data();
  const EdgeUse* first = uses + groups.begin[lower];
  const EdgeUse* last = uses + groups.begin[lower + 1];
  first = std::lower_bound(first, last, higher, [](const EdgeUse& u, std::uint32_t h) { return u.higher < h; });
  return first != last && first->higher == higher ? static_cast<std::uint32_t>(first - uses) : kNoUse;
}

// Each grouped corner belongs to exactly one run, so workers on different classes never write the
// same element of link.
platform::Block<std::uint32_t> LinkCorners(const mesh::MeshStore& mesh, const EdgeGroups& groups, platform::Services& services,
                                 std::uint32_t worker_count) {
  const std::size_t corner_count = 3 * static_cast<std::size_t>(mesh.face_count);
  platform::Block<std::uint32_t> link = services.memory.ObtainElements<std::uint32_t>(corner_count);
  // Every corner left out of the groups joins one class to itself.
  std::fill(link.data(), link.data() + corner_count, kCollapsedCorner);
  ForRanges(services, worker_count, groups.vertex_count, [&](std::uint32_t first, std::uint32_t last, std::uint32_t) {
    const EdgeUse* uses = groups.uses.data();
    std::uint32_t* out = link.data();
    ForEachEdge(groups, first, last, [&](std::uint32_t, std::uint32_t i, std::uint32_t j) {
      if (j - i == 1) {
        out[uses[i].corner] = kBoundaryCorner;
      } else if (j - i == 2) {
        // The pair point at each other, whichever way each face runs along the edge; a reader that
        // needs consistent winding has to compare the directions itself.
        out[uses[i].corner] = uses[i + 1].corner;
        out[uses[i + 1].corner] = uses[i].corner;
      } else {
        for (std::uint32_t k = i; k < j; ++k) out[uses[k].corner] = kCrowdedCorner;
      }
    });
  });
  return link;
}

DisjointSets::DisjointSets(platform::Memory& memory, std::uint32_t n) : parent_(memory.ObtainElements<std::uint32_t>(n)) {
  for (std::uint32_t i = 0; i < n; ++i) parent_[i] = i;
}

// Halving points each visited element at its grandparent: in the chain 4-3-2-1-0, Find(4) sets 4
// to 2 and 2 to 0. As even a lookup writes parent_, calls must not run at the same time on one
// object.
std::uint32_t DisjointSets::Find(std::uint32_t x) {
  std::uint32_t* p = parent_.data();
  while (p[x] != x) {
    p[x] = p[p[x]];
    x = p[x];
  }
  return x;
}

// The lower root becomes the parent, so after Unite(5, 2) and Unite(2, 1) the root of all three is
// 1.
void DisjointSets::Unite(std::uint32_t a, std::uint32_t b) {
  a = Find(a);
  b = Find(b);
  if (a == b) return;
  if (a < b)
    parent_[b] = a;
  else
    parent_[a] = b;
}

}  // namespace varnel::meshops
