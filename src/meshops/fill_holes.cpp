// Hole filling: the boundary loops walked through the corners of edges of one face, each loop
// closed by the triangulation of least area (dynamic programming over the loop, or clipping the
// smallest ear for long loops), planned before the faces grow.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include "mesh/mesh_arrays.h"
#include "meshops/grown_count.h"
#include "meshops/repairs.h"
#include "meshops/surface_topology.h"

namespace varnel::meshops {
namespace {

// Loops up to this long get the exact least-area triangulation (n^3 / 6 steps, n^2 entries of
// work area per worker); longer ones the greedy ear clipping.
constexpr std::uint32_t kExactLoop = 192;
constexpr double kForbidden = std::numeric_limits<double>::infinity();

struct Loop {
  std::uint32_t first = 0;  // in the loop vertex list
  std::uint32_t length = 0;
  std::uint32_t first_face = 0;  // in the planned faces
  bool filled = false;
};

struct Context {
  const mesh::MeshStore& mesh;
  const PositionClasses& classes;
  const EdgeGroups& groups;
};

double TriangleArea(const math::Vec3& a, const math::Vec3& b, const math::Vec3& c) {
  const double ux = double{b.x} - a.x, uy = double{b.y} - a.y, uz = double{b.z} - a.z;
  const double vx = double{c.x} - a.x, vy = double{c.y} - a.y, vz = double{c.z} - a.z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  return std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
}

bool EdgeExists(const Context& x, std::uint32_t a, std::uint32_t b) {
  return FindEdge(x.groups, x.classes.canonical[a], x.classes.canonical[b]) != kNoUse;
}

// The exact triangulation of loop vertices v[0 .. n - 1] into out (n - 2 faces), with the
// caller's work areas of n x n entries. Returns false when every triangulation would repeat an
// edge of the object.
bool TriangulateExact(const Context& x, const std::uint32_t* v, std::uint32_t n, double* cost, std::uint8_t* split,
                      mesh::Face* out) {
  const math::Vec3* p = x.mesh.vertices.data();
  for (std::uint32_t i = 0; i + 1 < n; ++i) cost[i * n + i + 1] = 0;
  for (std::uint32_t span = 2; span < n; ++span)
    for (std::uint32_t i = 0; i + span < n; ++i) {
      const std::uint32_t j = i + span;
      double best = kForbidden;
      std::uint32_t best_k = i + 1;
      // (0, n - 1) is the loop's own closing edge; every other pair is a new diagonal.
      const bool diagonal = !(i == 0 && j == n - 1);
      if (!diagonal || !EdgeExists(x, v[i], v[j]))
        for (std::uint32_t k = i + 1; k < j; ++k) {
          const double c = cost[i * n + k] + cost[k * n + j] + TriangleArea(p[v[i]], p[v[k]], p[v[j]]);
          if (c < best) {
            best = c;
            best_k = k;
          }
        }
      cost[i * n + j] = best;
      split[i * n + j] = static_cast<std::uint8_t>(best_k);
    }
  if (!(cost[n - 1] < kForbidden)) return false;
  // Unwinding the splits with a small stack of ranges: at most n - 2 of them are pending.
  std::uint32_t stack[2 * kExactLoop];
  std::uint32_t top = 0, written = 0;
  stack[top++] = 0;
  stack[top++] = n - 1;
  while (top > 0) {
    const std::uint32_t j = stack[--top], i = stack[--top];
    if (j - i < 2) continue;
    const std::uint32_t k = split[i * n + j];
    out[written++] = mesh::Face{{v[i], v[k], v[j]}};
    stack[top++] = i;
    stack[top++] = k;
    stack[top++] = k;
    stack[top++] = j;
  }
  return true;
}

// One candidate ear of the clipping: the triangle at a loop vertex and its two neighbours, as
// they were when it was costed.
struct Ear {
  double cost = 0;
  std::uint32_t at = 0;
  std::uint32_t stamp = 0;
  friend bool operator<(const Ear& a, const Ear& b) { return a.cost > b.cost; }  // a min-heap
};

// Greedy triangulation of a long loop: the cheapest ear clipped each time. Command thread.
bool TriangulateByEars(const Context& x, platform::Memory& memory, const std::uint32_t* v, std::uint32_t n, mesh::Face* out) {
  const math::Vec3* p = x.mesh.vertices.data();
  platform::Block<std::uint32_t> prev = memory.ObtainElements<std::uint32_t>(n), next = memory.ObtainElements<std::uint32_t>(n);
  platform::Block<std::uint32_t> stamp = memory.ObtainElements<std::uint32_t>(n);
  // Every clip re-costs two ears: n at the start, 2 per clip after.
  platform::Block<Ear> heap = memory.ObtainElements<Ear>(3 * static_cast<std::size_t>(n));
  std::size_t heap_size = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  auto push = [&](std::uint32_t i) {
    const std::uint32_t a = prev[i], b = next[i];
    const double c = EdgeExists(x, v[a], v[b]) ? kForbidden : TriangleArea(p[v[a]], p[v[i]], p[v[b]]);
    heap[heap_size++] = Ear{c, i, ++stamp[i]};
    std::push_heap(heap.data(), heap.data() + heap_size);
  };
  for (std::uint32_t i = 0; i < n; ++i) push(i);
  std::uint32_t remaining = n, written = 0;
  while (remaining > 3) {
    std::pop_heap(heap.data(), heap.data() + heap_size);
    const Ear ear = heap[--heap_size];
    if (ear.stamp != stamp[ear.at]) continue;  // costed before a neighbour was clipped
    if (!(ear.cost < kForbidden)) return false;
    const std::uint32_t a = prev[ear.at], b = next[ear.at];
    out[written++] = mesh::Face{{v[a], v[ear.at], v[b]}};
    next[a] = b;
    prev[b] = a;
    stamp[ear.at] = 0xFFFFFFFFu;
    --remaining;
    push(a);
    push(b);
  }
  for (std::uint32_t i = 0; i < n; ++i)
    if (stamp[i] != 0xFFFFFFFFu) {
      out[written++] = mesh::Face{{v[prev[i]], v[i], v[next[i]]}};
      break;
    }
  return true;
}

}  // namespace

HoleFillPlan PlanHoleFill(const mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count,
                          std::uint32_t max_edges) {
  services.progress.Message("Fill holes ..");
  HoleFillPlan plan;
  const std::uint32_t f_count = mesh.face_count, v_count = mesh.vertex_count;
  const PositionClasses classes = ClassifyPositions(mesh, services.memory);
  const EdgeGroups groups = GroupEdges(mesh, classes, services, worker_count);
  const platform::Block<std::uint32_t> link = LinkCorners(mesh, groups, services, worker_count);
  const std::uint32_t* canonical = classes.canonical.data();
  const mesh::Face* faces = mesh.faces.data();
  auto vertex_at = [&](std::uint32_t corner) { return faces[corner / 3][corner % 3]; };
  const std::uint32_t corner_count = 3 * f_count;

  // For every position, the boundary corner that ends there, and how many do (0, 1, or 2 for
  // more: no clear way round the hole).
  platform::Block<std::uint32_t> ending = services.memory.ObtainElements<std::uint32_t>(v_count);
  platform::Block<std::uint8_t> ends = services.memory.ObtainElements<std::uint8_t>(v_count);
  std::uint32_t boundary = 0;
  for (std::uint32_t c = 0; c < corner_count; ++c) {
    if (link[c] != kBoundaryCorner) continue;
    ++boundary;
    const std::uint32_t to = canonical[vertex_at(NextCorner(c))];
    ending[to] = c;
    ends[to] = static_cast<std::uint8_t>(std::min(2, ends[to] + 1));
  }

  // The walk: from a boundary corner (A to B) the hole runs B, A, then the start of the corner
  // that ends at A, and so on; the new faces follow that order, so they use every boundary
  // edge the other way round from the face beside it.
  platform::Block<std::uint32_t> loop_vertices = services.memory.ObtainElements<std::uint32_t>(boundary);
  platform::Block<Loop> loops = services.memory.ObtainElements<Loop>(boundary / 3 + 1);
  platform::Block<std::uint8_t> walked = services.memory.ObtainElements<std::uint8_t>(corner_count);
  platform::Block<std::uint32_t> seen_in = services.memory.ObtainElements<std::uint32_t>(v_count);  // the walk's number
  std::uint32_t listed = 0, loop_count = 0, planned_faces = 0;
  // A boundary with no clear way round is counted once per set of positions it joins.
  DisjointSets unclear(services.memory, v_count);
  for (std::uint32_t c = 0; c < corner_count; ++c)
    if (link[c] == kBoundaryCorner) unclear.Unite(canonical[vertex_at(c)], canonical[vertex_at(NextCorner(c))]);
  platform::Block<std::uint8_t> counted = services.memory.ObtainElements<std::uint8_t>(v_count);
  std::uint32_t walk = 0;
  for (std::uint32_t c0 = 0; c0 < corner_count; ++c0) {
    if (link[c0] != kBoundaryCorner || walked[c0]) continue;
    ++walk;
    const std::uint32_t first = listed;
    bool clear = true;
    std::uint32_t c = c0;
    loop_vertices[listed++] = vertex_at(NextCorner(c0));
    seen_in[canonical[vertex_at(NextCorner(c0))]] = walk;
    for (;;) {
      walked[c] = 1;
      const std::uint32_t from = canonical[vertex_at(c)];
      if (ends[from] != 1) {
        clear = false;
        break;
      }
      const std::uint32_t before = ending[from];
      if (before == c0) break;
      if (walked[before] || seen_in[from] == walk) {
        clear = false;
        break;
      }
      seen_in[from] = walk;
      loop_vertices[listed++] = vertex_at(c);
      c = before;
    }
    const std::uint32_t length = listed - first;
    if (!clear || length < 3) {
      listed = first;
      std::uint8_t& seen = counted[unclear.Find(canonical[vertex_at(c0)])];
      if (!seen) {
        seen = 1;
        ++plan.loops;
        ++plan.skipped;
      }
      continue;
    }
    ++plan.loops;
    if (max_edges != 0 && length > max_edges) {
      ++plan.too_large;
      listed = first;
      continue;
    }
    loops[loop_count++] = Loop{first, length, planned_faces, false};
    planned_faces += length - 2;
  }

  platform::Block<mesh::Face> scratch = services.memory.ObtainElements<mesh::Face>(planned_faces);
  const Context context{mesh, classes, groups};
  {
    // The exact triangulations on the workers, each with its own work areas, obtained here.
    const std::uint32_t workers = std::clamp<std::uint32_t>(worker_count, 1, platform::kMaxSpreadWorkers);
    std::array<platform::Block<double>, platform::kMaxSpreadWorkers> cost;
    std::array<platform::Block<std::uint8_t>, platform::kMaxSpreadWorkers> split;
    std::uint32_t longest = 0;
    for (std::uint32_t l = 0; l < loop_count; ++l)
      if (loops[l].length <= kExactLoop) longest = std::max(longest, loops[l].length);
    const std::size_t area = static_cast<std::size_t>(longest) * longest;
    for (std::uint32_t w = 0; w < workers; ++w) {
      cost[w] = services.memory.ObtainElements<double>(area);
      split[w] = services.memory.ObtainElements<std::uint8_t>(area);
    }
    std::atomic<std::uint32_t> next{0};
    services.workers.Spread(
        [&](std::uint32_t w) {
          for (std::uint32_t l = next.fetch_add(1); l < loop_count; l = next.fetch_add(1)) {
            Loop& loop = loops[l];
            if (loop.length > kExactLoop) continue;
            loop.filled = TriangulateExact(context, loop_vertices.data() + loop.first, loop.length, cost[w].data(),
                                           split[w].data(), scratch.data() + loop.first_face);
          }
        },
        workers);
  }
  for (std::uint32_t l = 0; l < loop_count; ++l)
    if (loops[l].length > kExactLoop)
      loops[l].filled = TriangulateByEars(context, services.memory, loop_vertices.data() + loops[l].first,
                                          loops[l].length, scratch.data() + loops[l].first_face);

  for (std::uint32_t l = 0; l < loop_count; ++l) {
    if (loops[l].filled) {
      ++plan.filled;
      plan.face_count += loops[l].length - 2;
    } else {
      ++plan.skipped;
    }
  }
  plan.faces = services.memory.ObtainElements<mesh::Face>(plan.face_count);
  for (std::uint32_t l = 0, at = 0; l < loop_count; ++l)
    if (loops[l].filled)
      for (std::uint32_t k = 0; k < loops[l].length - 2; ++k) plan.faces[at++] = scratch[loops[l].first_face + k];
  services.progress.Clear();
  return plan;
}

void ApplyHoleFill(mesh::MeshStore& mesh, platform::Services& services, const HoleFillPlan& plan) {
  if (plan.face_count == 0) return;
  const std::uint32_t new_f = GrownCount(std::uint64_t{mesh.face_count} + plan.face_count);
  platform::Block<mesh::Face> faces = services.memory.ObtainElements<mesh::Face>(new_f, mesh::kFaceArraySpareBytes);
  std::copy(mesh.faces.data(), mesh.faces.data() + mesh.face_count, faces.data());
  std::copy(plan.faces.data(), plan.faces.data() + plan.face_count, faces.data() + mesh.face_count);
  mesh.faces = std::move(faces);
  mesh.face_count = new_f;
}

}  // namespace varnel::meshops
