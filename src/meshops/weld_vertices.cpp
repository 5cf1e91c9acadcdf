// WeldVertices: merges vertices within a tolerance of each other. The result is that of the plain
// pairwise loop (for i ascending, every vertex j within reach of i and not yet merged is merged
// into i); a uniform grid of cells finds the candidates of each i so that the loop does not
// compare every pair.

#include <algorithm>
#include <cmath>
#include <utility>

#include "meshops/cleanup.h"
#include "topology/chunks.h"

namespace varnel::meshops {
namespace {

constexpr std::uint8_t kOpen = 0;    // may still be merged or absorb others
constexpr std::uint8_t kDone = 1;    // merged away, outside the area, or never reachable

struct WeldArea {
  PointF first, second;
};

// p lies between a and b: the lower bound included, the upper excluded, in either order.
inline bool Between(float p, float a, float b) { return std::min(a, b) <= p && p < std::max(a, b); }

// The coordinates compared, x and y, and z with XYZ.
inline float Coordinate(const Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Cells are 2t wide. CellOf is monotonic in x, so every p_j with p_i - t <= p_j < p_i + t lies in a
// cell from CellOf(p_i - t) to CellOf(p_i + t), however those two bounds round. Clamping keeps
// huge coordinates (and tiny tolerances) in range and is monotonic too.
constexpr std::int64_t kCellLimit = std::int64_t{1} << 40;
// An infinite tolerance (inverse size 0) reaches every finite point: one cell holds them all.
inline std::int64_t CellOf(float x, double inverse_size) {
  if (inverse_size == 0) return 0;
  const double cell = std::floor(static_cast<double>(x) * inverse_size);
  if (!(cell > -static_cast<double>(kCellLimit))) return -kCellLimit;
  if (cell > static_cast<double>(kCellLimit)) return kCellLimit;
  return static_cast<std::int64_t>(cell);
}

// Distinct cells may share a key; their vertices then share a run, which only adds candidates
// that the exact reach test rejects.
inline std::uint64_t CellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
  std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
  h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return h;
}

// The open vertices grouped by cell: an open-addressing table from cell key to a run of the
// entry array, the runs holding their vertices in ascending order.
class CellGrid {
 public:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t begin = kEmpty;
    std::uint32_t count = 0;
  };

  CellGrid(Memory& memory, std::size_t vertex_count, std::size_t member_count) {
    std::size_t size = 16;
    while (size < 2 * member_count) size *= 2;
    mask_ = size - 1;
    slots_ = memory.ObtainElements<Slot>(size);
    for (std::size_t s = 0; s < size; ++s) slots_[s] = Slot{};
    slot_of_ = memory.ObtainElements<std::uint32_t>(vertex_count);
    entries_ = memory.ObtainElements<std::uint32_t>(member_count);
  }

  // First pass: count vertex v into its cell.
  void Count(std::uint32_t v, std::uint64_t key) {
    std::size_t s = key & mask_;
    while (slots_[s].begin != kEmpty && slots_[s].key != key) s = (s + 1) & mask_;
    if (slots_[s].begin == kEmpty) slots_[s] = Slot{key, 0, 0};
    ++slots_[s].count;
    slot_of_[v] = static_cast<std::uint32_t>(s);
  }
  // Between the passes: every cell's run placed.
  void PlaceRuns() {
    std::uint32_t next = 0;
    for (std::size_t s = 0; s <= mask_; ++s) {
      if (slots_[s].begin == kEmpty) continue;
      slots_[s].begin = next;
      next += slots_[s].count;
      slots_[s].count = 0;
    }
  }
  // Second pass, in ascending v: v appended to its cell's run.
  void Place(std::uint32_t v) {
    Slot& slot = slots_[slot_of_[v]];
    entries_[slot.begin + slot.count++] = v;
  }

  Slot* Find(std::uint64_t key) {
    std::size_t s = key & mask_;
    while (slots_[s].begin != kEmpty) {
      if (slots_[s].key == key) return &slots_[s];
      s = (s + 1) & mask_;
    }
    return nullptr;
  }
  std::uint32_t* entries() { return entries_.data(); }

 private:
  std::size_t mask_ = 0;
  Block<Slot> slots_;
  Block<std::uint32_t> slot_of_;
  Block<std::uint32_t> entries_;
};

void WeldVertices(MeshStore& mesh, Services& services, float tolerance, WeldAxes axes, Vec3* positions,
                  const WeldArea* area) {
  // The incidence is taken once, before any merging, from compacted faces with every vertex
  // used. The positions are moved with Vertices so that entry i still belongs to vertex i.
  CompactFaces(mesh, services);
  RemoveUnusedVertices(mesh, services, mesh.vertices.data(), positions);
  topology::VertexFaceIncidence incidence = topology::BuildVertexFaceIncidence(mesh, services);
  services.progress.Message("Remove redundant vertices ..");

  const std::uint32_t v_count = mesh.vertex_count;
  const int axis_count = axes == WeldAxes::XYZ ? 3 : 2;
  const float t = tolerance;
  Block<std::uint8_t> done = services.memory.ObtainElements<std::uint8_t>(v_count);
  std::uint32_t open_count = 0;
  for (std::uint32_t v = 0; v < v_count; ++v) {
    const Vec3& p = positions[v];
    bool open = !area || (Between(p.x, area->first.x, area->second.x) && Between(p.y, area->first.y, area->second.y));
    // A coordinate that is not finite is never within reach of anything, either way round.
    for (int a = 0; a < axis_count && open; ++a) open = std::isfinite(Coordinate(p, a));
    done[v] = open ? kOpen : kDone;
    open_count += open;
  }

  // A tolerance that is not positive reaches nothing: p_i - t <= p_j < p_i + t is empty.
  if (t > 0 && open_count > 1) {
    const double inverse_size = 1.0 / (2.0 * static_cast<double>(t));
    const auto key_of = [&](const Vec3& p) {
      return CellKey(CellOf(p.x, inverse_size), CellOf(p.y, inverse_size),
                     axis_count == 3 ? CellOf(p.z, inverse_size) : 0);
    };
    CellGrid grid(services.memory, v_count, open_count);
    for (std::uint32_t v = 0; v < v_count; ++v)
      if (done[v] == kOpen) grid.Count(v, key_of(positions[v]));
    grid.PlaceRuns();
    for (std::uint32_t v = 0; v < v_count; ++v)
      if (done[v] == kOpen) grid.Place(v);

    Block<std::uint32_t> candidates = services.memory.ObtainElements<std::uint32_t>(open_count);
    std::uint32_t* entries = grid.entries();
    Face* faces = mesh.faces.data();
    const KeyValue* pairs = incidence.pairs.data();
    for (std::uint32_t i = 0; i < v_count; ++i) {
      if (done[i] != kOpen) continue;
      const Vec3& pi = positions[i];
      float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
      std::int64_t cell_lo[3] = {0, 0, 0}, cell_hi[3] = {0, 0, 0};
      for (int a = 0; a < axis_count; ++a) {
        lo[a] = Coordinate(pi, a) - t;
        hi[a] = Coordinate(pi, a) + t;
        cell_lo[a] = CellOf(lo[a], inverse_size);
        cell_hi[a] = CellOf(hi[a], inverse_size);
      }
      std::uint32_t found = 0;
      for (std::int64_t cx = cell_lo[0]; cx <= cell_hi[0]; ++cx)
        for (std::int64_t cy = cell_lo[1]; cy <= cell_hi[1]; ++cy)
          for (std::int64_t cz = cell_lo[2]; cz <= cell_hi[2]; ++cz) {
            CellGrid::Slot* slot = grid.Find(CellKey(cx, cy, cz));
            if (!slot) continue;
            // Merged vertices leave the run as it is walked, keeping the others in order.
            std::uint32_t kept = slot->begin;
            for (std::uint32_t r = slot->begin; r < slot->begin + slot->count; ++r) {
              const std::uint32_t j = entries[r];
              if (done[j] != kOpen) continue;
              entries[kept++] = j;
              if (j == i) continue;
              const Vec3& pj = positions[j];
              bool reach = true;
              for (int a = 0; a < axis_count && reach; ++a) {
                const float c = Coordinate(pj, a);
                reach = lo[a] <= c && c < hi[a];
              }
              if (reach) candidates[found++] = j;
            }
            slot->count = kept - slot->begin;
          }
      // The pairwise loop merges in ascending j; a cell shared by two keys may list j twice.
      std::sort(candidates.data(), candidates.data() + found);
      found = static_cast<std::uint32_t>(std::unique(candidates.data(), candidates.data() + found) - candidates.data());
      for (std::uint32_t k = 0; k < found; ++k) {
        const std::uint32_t j = candidates[k];
        // Every face that used j when the weld began: its corners equal to j become i.
        for (std::uint32_t p = incidence.first[j]; p < incidence.pair_count && pairs[p].key == j; ++p) {
          Face& face = faces[pairs[p].value];
          for (int c = 0; c < 3; ++c)
            if (face[c] == j) face[c] = i;
        }
        done[j] = kDone;
      }
    }
  }

  incidence.reset();
  done.reset();
  if (area) RemoveUnusedVertices(mesh, services, mesh.vertices.data());
  services.progress.Clear();
}

}  // namespace

void WeldScreenVertices(MeshStore& mesh, Services& services, float tolerance, WeldAxes axes, PointF area_first,
                        PointF area_second) {
  if (!mesh.screen_vertices.held() || mesh.screen_vertices.capacity() < mesh.vertex_count) return;
  const WeldArea area{area_first, area_second};
  WeldVertices(mesh, services, tolerance, axes, mesh.screen_vertices.data(), &area);
}

void WeldObjectVertices(MeshStore& mesh, Services& services, float tolerance, WeldAxes axes, Vec3* positions) {
  if (positions == nullptr) return;
  WeldVertices(mesh, services, tolerance, axes, positions, nullptr);
}

}  // namespace varnel::meshops
