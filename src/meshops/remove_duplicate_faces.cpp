// Duplicate faces: faces bucketed by their lowest position class, each bucket ordered by the
// other two classes, and every face after the first of a run of equal keys counted (and deleted).

#include <algorithm>
#include <array>

#include "meshops/repairs.h"
#include "meshops/surface_topology.h"

namespace varnel::meshops {
namespace {

// A face's two higher classes and its index, in the bucket of its lowest class.
struct FaceKey {
  std::uint32_t middle = 0, highest = 0, face = 0;
  // The face index breaks ties, so the order is total and the lowest-numbered face leads each run
  // of equal keys, whatever the number of workers.
  friend bool operator<(const FaceKey& a, const FaceKey& b) {
    if (a.middle != b.middle) return a.middle < b.middle;
    if (a.highest != b.highest) return a.highest < b.highest;
    return a.face < b.face;
  }
};

// A counting sort puts the faces into buckets by lowest class, then the workers sort and scan the
// buckets. Faces with classes (5, 2, 9) and (9, 5, 2) both land in bucket 2 with key (5, 9), so
// the later one is a duplicate. With deleting null the faces are only counted.
std::uint32_t Duplicates(const mesh::MeshStore& mesh, const PositionClasses& classes, platform::Services& services,
                         std::uint32_t worker_count, mesh::Face* deleting) {
  const std::uint32_t f_count = mesh.face_count, v_count = mesh.vertex_count;
  const std::uint32_t* canonical = classes.canonical.data();
  // The extra entry gives the last bucket an end as well. The counting relies on the elements
  // starting at zero.
  platform::Block<std::uint32_t> begin = services.memory.ObtainElements<std::uint32_t>(static_cast<std::size_t>(v_count) + 1);
  // Sorting the classes makes winding and starting corner irrelevant. Corners index canonical
  // directly, so faces already marked deleted must have been compacted away.
  auto sorted = [&](std::uint32_t f) {
    std::array<std::uint32_t, 3> c{canonical[mesh.faces[f][0]], canonical[mesh.faces[f][1]], canonical[mesh.faces[f][2]]};
    std::sort(c.begin(), c.end());
    return c;
  };
  // Counts go one place up so that the running sum yields bucket starts: sizes 2, 0, 3 become 0,
  // 2, 2, 5.
  for (std::uint32_t f = 0; f < f_count; ++f) ++begin[sorted(f)[0] + 1];
  for (std::uint32_t v = 0; v < v_count; ++v) begin[v + 1] += begin[v];
  platform::Block<FaceKey> keys = services.memory.ObtainElements<FaceKey>(f_count);
  {
    // The cursors advance in a copy, because begin is still needed for the bucket bounds.
    platform::Block<std::uint32_t> fill = services.memory.ObtainElements<std::uint32_t>(v_count);
    std::copy(begin.data(), begin.data() + v_count, fill.data());
    for (std::uint32_t f = 0; f < f_count; ++f) {
      const auto c = sorted(f);
      keys[fill[c[0]]++] = {c[1], c[2], f};
    }
  }
  std::array<std::uint32_t, platform::kMaxSpreadWorkers> found{};
  // The keys are complete by now and mesh.faces is no longer read, so deleting may point at the
  // same array.
  ForRanges(services, worker_count, v_count, [&](std::uint32_t first, std::uint32_t last, std::uint32_t w) {
    FaceKey* k = keys.data();
    for (std::uint32_t v = first; v < last; ++v) {
      const std::uint32_t b = begin[v], e = begin[v + 1];
      if (e - b < 2) continue;
      std::sort(k + b, k + e);
      // A run of three equal keys adds 2. Marking a face leaves its key intact for the next
      // comparison.
      for (std::uint32_t i = b + 1; i < e; ++i)
        if (k[i].middle == k[i - 1].middle && k[i].highest == k[i - 1].highest) {
          ++found[w];
          // The faces of one bucket are this worker's alone.
          if (deleting != nullptr) deleting[k[i].face][0] = mesh::kDeletedFace;
        }
    }
  });
  std::uint32_t total = 0;
  for (std::uint32_t n : found) total += n;
  return total;
}

}  // namespace

std::uint32_t CountDuplicateFaces(const mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count) {
  const PositionClasses classes = ClassifyPositions(mesh, services.memory);
  return Duplicates(mesh, classes, services, worker_count, nullptr);
}

std::uint32_t CountDuplicateFaces(const mesh::MeshStore& mesh, const PositionClasses& classes, platform::Services& services,
                                  std::uint32_t worker_count) {
  return Duplicates(mesh, classes, services, worker_count, nullptr);
}

std::uint32_t DuplicateFaces(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, bool remove) {
  if (!remove) return CountDuplicateFaces(mesh, services, worker_count);
  services.progress.Message("Remove duplicate faces ..");
  const PositionClasses classes = ClassifyPositions(mesh, services.memory);
  // Faces are only marked here; face_count stays as it was.
  const std::uint32_t n = Duplicates(mesh, classes, services, worker_count, mesh.faces.data());
  services.progress.Clear();
  return n;
}

}  // namespace varnel::meshops
