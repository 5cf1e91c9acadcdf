// WeldVertices: merges vertices within a tolerance of each other. The result is that of the plain
// pairwise loop (for i ascending, every vertex j within reach of i and not yet merged is merged
// into i); a uniform grid of cells finds the candidates of each i so that the loop does not
// compare every pair.

#include <algorithm>
#include <cmath>
#include <utility>

#include "meshops/chunks.h"
#include "meshops/cleanup.h"
#include "meshops/screen_area.h"

namespace varnel::meshops {
namespace {

constexpr std::uint8_t kOpen = 0;    // may still be merged or absorb others
constexpr std::uint8_t kDone = 1;    // merged away, outside the area, or never reachable

struct WeldArea {
  math::PointF first, second;
};

// The coordinates compared, x and y, and z with XYZ.
inline float Coordinate(const math::Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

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

struct Cell {
  std::int64_t x = 0, y = 0, z = 0;
};

// Distinct cells may share a key; their vertices then share a run, which only adds candidates
// that the exact reach test rejects.
inline std::uint64_t CellKey(const Cell& c) {
  std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full;
  h ^= static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return h;
}

// The open vertices grouped by cell, each cell's run of the entry array holding its vertices in
// ascending order. The cells are a dense array over the occupied box when that box has at most a
// few cells per vertex (neighbouring cells then sit side by side in memory), otherwise an
// open-addressing table keyed by cell.
class CellGrid {
 public:
  struct Run {
    std::uint32_t begin = 0;
    std::uint32_t count = 0;
  };

  CellGrid(platform::Memory& memory, std::size_t vertex_count, std::size_t member_count, const Cell& lo, const Cell& hi)
      : lo_(lo) {
    // Extents are below 2^41 per axis, so their product is only formed once each is known small.
    const std::uint64_t nx = static_cast<std::uint64_t>(hi.x - lo.x) + 1;
    const std::uint64_t ny = static_cast<std::uint64_t>(hi.y - lo.y) + 1;
    const std::uint64_t nz = static_cast<std::uint64_t>(hi.z - lo.z) + 1;
    const std::uint64_t dense_limit = std::max<std::uint64_t>(4 * member_count, 4096);
    dense_ = nx <= dense_limit && ny <= dense_limit && nz <= dense_limit && nx * ny <= dense_limit &&
             nx * ny * nz <= dense_limit;
    if (dense_) {
      nx_ = static_cast<std::int64_t>(nx);
      nxy_ = static_cast<std::int64_t>(nx * ny);
      hi_ = hi;
      dense_runs_ = memory.ObtainElements<Run>(nx * ny * nz);  // zero-filled: every run empty
    } else {
      std::size_t size = 16;
      while (size < 2 * member_count) size *= 2;
      mask_ = size - 1;
      slots_ = memory.ObtainElements<Slot>(size);
      for (std::size_t k = 0; k < size; ++k) slots_[k].run.begin = kEmpty;
    }
    run_of_ = memory.ObtainElements<Run*>(vertex_count);
    entries_ = memory.ObtainElements<std::uint32_t>(member_count);
  }

  // First pass: count vertex v into its cell.
  void Count(std::uint32_t v, const Cell& cell) {
    Run* run;
    if (dense_) {
      run = &dense_runs_[Index(cell)];
    } else {
      const std::uint64_t key = CellKey(cell);
      std::size_t k = key & mask_;
      while (slots_[k].run.begin != kEmpty && slots_[k].key != key) k = (k + 1) & mask_;
      if (slots_[k].run.begin == kEmpty) slots_[k] = Slot{key, Run{0, 0}};
      run = &slots_[k].run;
    }
    ++run->count;
    run_of_[v] = run;
  }
  // Between the passes: every cell's run placed.
  void PlaceRuns() {
    std::uint32_t next = 0;
    const auto place = [&next](Run& run) {
      run.begin = next;
      next += run.count;
      run.count = 0;
    };
    if (dense_) {
      for (std::size_t k = 0; k < dense_runs_.capacity(); ++k) place(dense_runs_[k]);
    } else {
      for (std::size_t k = 0; k <= mask_; ++k)
        if (slots_[k].run.begin != kEmpty) place(slots_[k].run);
    }
  }
  // Second pass, in ascending v: v appended to its cell's run.
  void Place(std::uint32_t v) {
    Run& run = *run_of_[v];
    entries_[run.begin + run.count++] = v;
  }

  // The run of a cell, or null for a cell without open vertices.
  Run* Find(const Cell& cell) {
    if (dense_) {
      if (cell.x < lo_.x || cell.x > hi_.x || cell.y < lo_.y || cell.y > hi_.y || cell.z < lo_.z || cell.z > hi_.z)
        return nullptr;
      return &dense_runs_[Index(cell)];
    }
    const std::uint64_t key = CellKey(cell);
    std::size_t k = key & mask_;
    while (slots_[k].run.begin != kEmpty) {
      if (slots_[k].key == key) return &slots_[k].run;
      k = (k + 1) & mask_;
    }
    return nullptr;
  }
  std::uint32_t* entries() { return entries_.data(); }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  struct Slot {
    std::uint64_t key = 0;
    Run run;
  };
  std::size_t Index(const Cell& c) const {
    return static_cast<std::size_t>((c.x - lo_.x) + nx_ * (c.y - lo_.y) + nxy_ * (c.z - lo_.z));
  }

  bool dense_ = false;
  Cell lo_, hi_;
  std::int64_t nx_ = 0, nxy_ = 0;
  platform::Block<Run> dense_runs_;
  std::size_t mask_ = 0;
  platform::Block<Slot> slots_;
  platform::Block<Run*> run_of_;
  platform::Block<std::uint32_t> entries_;
};

void WeldVertices(mesh::MeshStore& mesh, platform::Services& services, float tolerance, WeldAxes axes, math::Vec3* positions,
                  const WeldArea* area) {
  // The incidence is taken once, before any merging, from compacted faces with every vertex
  // used. The positions are moved with Vertices so that entry i still belongs to vertex i.
  CompactFaces(mesh, services);
  RemoveUnusedVertices(mesh, services, mesh.vertices.data(), positions);
  VertexFaceIncidence incidence = BuildVertexFaceIncidence(mesh, services);
  services.progress.Message("Remove redundant vertices ..");

  const std::uint32_t v_count = mesh.vertex_count;
  const int axis_count = axes == WeldAxes::XYZ ? 3 : 2;
  const float t = tolerance;
  platform::Block<std::uint8_t> done = services.memory.ObtainElements<std::uint8_t>(v_count);
  std::uint32_t open_count = 0;
  for (std::uint32_t v = 0; v < v_count; ++v) {
    const math::Vec3& p = positions[v];
    bool open = !area || InsideArea(p.x, p.y, area->first, area->second);
    // A coordinate that is not finite is never within reach of anything, either way round.
    for (int a = 0; a < axis_count && open; ++a) open = std::isfinite(Coordinate(p, a));
    done[v] = open ? kOpen : kDone;
    open_count += open;
  }

  // A tolerance that is not positive reaches nothing: p_i - t <= p_j < p_i + t is empty.
  if (t > 0 && open_count > 1) {
    const double inverse_size = 1.0 / (2.0 * static_cast<double>(t));
    const auto cell_of = [&](const math::Vec3& p) {
      return Cell{CellOf(p.x, inverse_size), CellOf(p.y, inverse_size),
                  axis_count == 3 ? CellOf(p.z, inverse_size) : 0};
    };
    Cell lo_cell{kCellLimit, kCellLimit, kCellLimit}, hi_cell{-kCellLimit, -kCellLimit, -kCellLimit};
    for (std::uint32_t v = 0; v < v_count; ++v) {
      if (done[v] != kOpen) continue;
      const Cell c = cell_of(positions[v]);
      lo_cell = {std::min(lo_cell.x, c.x), std::min(lo_cell.y, c.y), std::min(lo_cell.z, c.z)};
      hi_cell = {std::max(hi_cell.x, c.x), std::max(hi_cell.y, c.y), std::max(hi_cell.z, c.z)};
    }
    CellGrid grid(services.memory, v_count, open_count, lo_cell, hi_cell);
    for (std::uint32_t v = 0; v < v_count; ++v)
      if (done[v] == kOpen) grid.Count(v, cell_of(positions[v]));
    grid.PlaceRuns();
    for (std::uint32_t v = 0; v < v_count; ++v)
      if (done[v] == kOpen) grid.Place(v);

    platform::Block<std::uint32_t> candidates = services.memory.ObtainElements<std::uint32_t>(open_count);
    std::uint32_t* entries = grid.entries();
    mesh::Face* faces = mesh.faces.data();
    const KeyValue* pairs = incidence.pairs.data();
    for (std::uint32_t i = 0; i < v_count; ++i) {
      if (done[i] != kOpen) continue;
      const math::Vec3& pi = positions[i];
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
            CellGrid::Run* slot = grid.Find(Cell{cx, cy, cz});
            if (!slot) continue;
            // Merged vertices leave the run as it is walked, keeping the others in order.
            std::uint32_t kept = slot->begin;
            for (std::uint32_t r = slot->begin; r < slot->begin + slot->count; ++r) {
              const std::uint32_t j = entries[r];
              if (done[j] != kOpen) continue;
              entries[kept++] = j;
              if (j == i) continue;
              const math::Vec3& pj = positions[j];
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
          mesh::Face& face = faces[pairs[p].value];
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

void WeldScreenVertices(mesh::MeshStore& mesh, platform::Services& services, math::Vec3* screen, float tolerance, WeldAxes axes,
                        math::PointF area_first, math::PointF area_second) {
  if (screen == nullptr) return;
  const WeldArea area{area_first, area_second};
  WeldVertices(mesh, services, tolerance, axes, screen, &area);
}

void WeldObjectVertices(mesh::MeshStore& mesh, platform::Services& services, float tolerance, WeldAxes axes, math::Vec3* positions) {
  if (positions == nullptr) return;
  WeldVertices(mesh, services, tolerance, axes, positions, nullptr);
}

}  // namespace varnel::meshops
