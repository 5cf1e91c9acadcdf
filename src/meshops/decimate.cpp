// Decimate: edge collapses, cheapest first. A vertex u goes into a neighbour v (v stays where it
// is), its faces then on v and the two faces of the edge gone. The cost is the error quadric's:
// the mean squared distance from v to the planes of the faces that u and v stand for, weighted
// by their areas. A collapse is taken only when the surface stays what it was: u and v have no
// common neighbour but the two across their edge (the link condition, which keeps the surface
// manifold and its topology), u has more than three faces (a tetrahedron stays one), and no face
// that moves turns by more than about 75 degrees or loses its area. Vertices on the boundary, on
// non-manifold edges or vertices, and vertices split at one position (seams) never move.

#include <algorithm>
#include <cmath>

#include "meshops/face_area.h"
#include "meshops/repairs.h"
#include "meshops/surface_topology.h"

namespace varnel::meshops {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// A face that moves keeps its normal within this cosine of where it was.
constexpr double kMinTurnCosine = 0.25;

// The squared distance to a set of planes (a x + b y + c z + d = 0, unit normals), each weighted
// by its face's area, as the symmetric 4 x 4 matrix of the plane equations; w is the weights'
// sum.
struct Quadric {
  double a2 = 0, ab = 0, ac = 0, ad = 0, b2 = 0, bc = 0, bd = 0, c2 = 0, cd = 0, d2 = 0, w = 0;

  void AddPlane(double a, double b, double c, double d, double weight) {
    a2 += weight * a * a, ab += weight * a * b, ac += weight * a * c, ad += weight * a * d;
    b2 += weight * b * b, bc += weight * b * c, bd += weight * b * d;
    c2 += weight * c * c, cd += weight * c * d, d2 += weight * d * d, w += weight;
  }
  void Add(const Quadric& q) {
    a2 += q.a2, ab += q.ab, ac += q.ac, ad += q.ad, b2 += q.b2, bc += q.bc, bd += q.bd;
    c2 += q.c2, cd += q.cd, d2 += q.d2, w += q.w;
  }
  double At(const math::Vec3& p) const {
    const double x = p.x, y = p.y, z = p.z;
    return x * (a2 * x + 2 * (ab * y + ac * z + ad)) + y * (b2 * y + 2 * (bc * z + bd)) + z * (c2 * z + 2 * cd) + d2;
  }
};

// The area-weighted sum of squared distances of p from the planes of both quadrics (0 when
// rounding makes it less).
double Cost(const Quadric& q, const Quadric& r, const math::Vec3& p) { return std::max(0.0, q.At(p) + r.At(p)); }

// A collapse considered in a pass: u into v at its cost.
struct Candidate {
  double cost = 0;
  std::uint32_t u = 0, v = 0;
  friend bool operator<(const Candidate& a, const Candidate& b) { return a.cost < b.cost || (a.cost == b.cost && a.u < b.u); }
};

class Collapser {
 public:
  Collapser(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count)
      : mesh_(mesh), faces_(mesh.faces.data()), p_(mesh.vertices.data()), v_count_(mesh.vertex_count),
        face_count_(mesh.face_count),
        head_(services.memory.ObtainElements<std::uint32_t>(mesh.vertex_count)),
        next_(services.memory.ObtainElements<std::uint32_t>(3 * std::size_t{mesh.face_count})),
        fixed_(services.memory.ObtainElements<std::uint8_t>(mesh.vertex_count)),
        mark_(services.memory.ObtainElements<std::uint32_t>(mesh.vertex_count)),
        touched_(services.memory.ObtainElements<std::uint32_t>(mesh.vertex_count)),
        quadrics_(services.memory.ObtainElements<Quadric>(mesh.vertex_count)),
        candidates_(services.memory.ObtainElements<Candidate>(mesh.vertex_count)) {
    std::fill_n(head_.data(), v_count_, kNone);
    for (std::uint32_t f = 0; f < face_count_; ++f)
      for (std::uint32_t k = 0; k < 3; ++k) {
        const std::uint32_t v = faces_[f][k];
        next_[3 * f + k] = head_[v];
        head_[v] = 3 * f + k;
      }
    FixVertices(services, worker_count);
    for (std::uint32_t f = 0; f < face_count_; ++f) {
      const math::Vec3 &a = p_[faces_[f][0]], &b = p_[faces_[f][1]], &c = p_[faces_[f][2]];
      const TwiceArea n = FaceAreaVector(a, b, c);
      const double length = n.Length();
      if (!(length > 0)) continue;
      const double x = n.x / length, y = n.y / length, z = n.z / length;
      const double d = -(x * a.x + y * a.y + z * a.z);
      for (std::uint32_t k = 0; k < 3; ++k) quadrics_[faces_[f][k]].AddPlane(x, y, z, d, length / 2);
    }
  }

  // Collapses in passes until at most target_faces faces are left or none can go; then the faces
  // left are moved to the front. Each pass sorts every vertex's cheapest collapse and takes them
  // in order, up to the collapses still needed and half as dear again as the last of those,
  // passing over a collapse from or into a vertex that an earlier one of the pass removed or
  // grew (its cost is out of date until the next pass). Returns the largest mean squared
  // distance taken.
  double Run(std::uint32_t target_faces) {
    double largest = 0;
    for (std::uint32_t pass = 1; face_count_ > target_faces; ++pass) {
      std::uint32_t n = 0;
      for (std::uint32_t u = 0; u < v_count_; ++u)
        if (const Candidate c = Cheapest(u); c.v != kNone) candidates_[n++] = c;
      if (n == 0) break;
      std::sort(candidates_.data(), candidates_.data() + n);
      const std::uint32_t needed = (face_count_ - target_faces + 1) / 2;
      const double limit = 1.5 * candidates_[std::min(needed, n) - 1].cost;
      std::uint32_t collapses = 0;
      for (std::uint32_t i = 0; i < n && face_count_ > target_faces; ++i) {
        Candidate c = candidates_[i];
        if (c.cost > limit && collapses > 0) break;
        if (touched_[c.u] == pass || touched_[c.v] == pass) continue;
        if (!Allowed(c.u, c.v)) {
          c = CheapestAllowed(c.u);
          if (c.v == kNone || c.cost > limit || touched_[c.v] == pass) continue;
        }
        const double weight = quadrics_[c.u].w + quadrics_[c.v].w;
        if (weight > 0) largest = std::max(largest, c.cost / weight);
        // u is gone and v's quadric grew: the pass's costs from or into either are out of date.
        touched_[c.u] = touched_[c.v] = pass;
        Collapse(c.u, c.v);
        ++collapses;
      }
      if (collapses == 0) break;
    }
    std::uint32_t kept = 0;
    for (std::uint32_t f = 0; f < mesh_.face_count; ++f)
      if (faces_[f][0] != mesh::kDeletedFace) faces_[kept++] = faces_[f];
    mesh_.face_count = kept;
    return largest;
  }

 private:
  // Runs f(corner) over the corners of v whose faces are alive (a gone face's first index is
  // kDeletedFace), unlinking the others.
  template <class F>
  void ForCorners(std::uint32_t v, F&& f) {
    std::uint32_t previous = kNone;
    for (std::uint32_t c = head_[v]; c != kNone;) {
      const std::uint32_t n = next_[c];
      if (faces_[c / 3][0] == mesh::kDeletedFace) {
        (previous == kNone ? head_[v] : next_[previous]) = n;
      } else {
        f(c);
        previous = c;
      }
      c = n;
    }
  }
  std::uint32_t After(std::uint32_t c) const { return faces_[c / 3][(c % 3 + 1) % 3]; }
  std::uint32_t Before(std::uint32_t c) const { return faces_[c / 3][(c % 3 + 2) % 3]; }

  // Fixed: vertices at a position shared with another vertex, on an edge not used exactly once
  // each way, or whose faces do not make one closed fan.
  void FixVertices(platform::Services& services, std::uint32_t worker_count) {
    const PositionClasses classes = ClassifyPositions(mesh_, services.memory);
    const std::uint32_t* cls = classes.canonical.data();
    for (std::uint32_t v = 0; v < v_count_; ++v)
      if (cls[v] != v) fixed_[v] = fixed_[cls[v]] = 1;
    const EdgeGroups groups = GroupEdges(mesh_, classes, services, worker_count);
    const EdgeUse* uses = groups.uses.data();
    ForEachEdge(groups, 0, v_count_, [&](std::uint32_t lower, std::uint32_t i, std::uint32_t j) {
      const auto from = [&](std::uint32_t corner) { return cls[faces_[corner / 3][corner % 3]]; };
      if (j - i != 2 || from(uses[i].corner) == from(uses[i + 1].corner)) fixed_[lower] = fixed_[uses[i].higher] = 1;
    });
    const platform::Block<std::uint32_t> link = LinkCorners(mesh_, groups, services, worker_count);
    for (std::uint32_t v = 0; v < v_count_; ++v) {
      if (fixed_[v] || head_[v] == kNone) continue;
      std::uint32_t faces = 0, fan = 0;
      ForCorners(v, [&](std::uint32_t) { ++faces; });
      // Around v: from a corner at v across its edge to the face beyond, and on to that face's
      // corner at v.
      const std::uint32_t first = head_[v];
      std::uint32_t c = first;
      do {
        ++fan;
        if (!IsLinked(link[c]) || fan > faces) break;
        c = NextCorner(link[c]);
      } while (c != first);
      if (c != first || fan != faces) fixed_[v] = 1;
    }
    for (std::uint32_t v = 0; v < v_count_; ++v) fixed_[v] = fixed_[v] || fixed_[cls[v]];
  }

  // Whether going into x at `cost` is cheaper than `best` (the lower vertex first on a tie).
  static bool Cheaper(double cost, std::uint32_t x, const Candidate& best) {
    return best.v == kNone || cost < best.cost || (cost == best.cost && x < best.v);
  }

  // u's cheapest neighbour to go into (v kNone for a vertex that does not move).
  Candidate Cheapest(std::uint32_t u) {
    Candidate best{0, u, kNone};
    if (fixed_[u]) return best;
    // u's faces make one closed fan, so each neighbour follows u in exactly one of them.
    ForCorners(u, [&](std::uint32_t c) {
      const std::uint32_t x = After(c);
      const double cost = Cost(quadrics_[u], quadrics_[x], p_[x]);
      if (Cheaper(cost, x, best)) best.cost = cost, best.v = x;
    });
    return best;
  }

  // The same among the neighbours u may go into now.
  Candidate CheapestAllowed(std::uint32_t u) {
    Candidate best{0, u, kNone};
    std::uint32_t neighbours[64];
    std::uint32_t count = 0;
    ForCorners(u, [&](std::uint32_t c) {
      if (count < 64) neighbours[count++] = After(c);
    });
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t x = neighbours[i];
      const double cost = Cost(quadrics_[u], quadrics_[x], p_[x]);
      if (Cheaper(cost, x, best) && Allowed(u, x)) best.cost = cost, best.v = x;
    }
    return best;
  }

  bool Allowed(std::uint32_t u, std::uint32_t v) {
    if (v == kNone || fixed_[u]) return false;
    // The link condition: mark v's neighbours, then count u's neighbours among them, each once.
    stamp_ += 2;
    const std::uint32_t in_v = stamp_, counted = stamp_ + 1;
    ForCorners(v, [&](std::uint32_t c) { mark_[After(c)] = mark_[Before(c)] = in_v; });
    std::uint32_t shared_faces = 0, common = 0, faces = 0;
    bool turns = false;
    ForCorners(u, [&](std::uint32_t c) {
      ++faces;
      const std::uint32_t a = After(c), b = Before(c);
      for (const std::uint32_t x : {a, b})
        if (x != v && mark_[x] == in_v) {
          mark_[x] = counted;
          ++common;
        }
      if (a == v || b == v) {
        ++shared_faces;
        return;
      }
      // The face u a b becomes v a b.
      const TwiceArea was = FaceAreaVector(p_[u], p_[a], p_[b]);
      const TwiceArea now = FaceAreaVector(p_[v], p_[a], p_[b]);
      const double dot = was.x * now.x + was.y * now.y + was.z * now.z;
      if (now.Zero() || !(dot > kMinTurnCosine * was.Length() * now.Length())) turns = true;
    });
    return shared_faces == 2 && common == 2 && faces > 3 && !turns;
  }

  void Collapse(std::uint32_t u, std::uint32_t v) {
    std::uint32_t last = kNone;
    ForCorners(u, [&](std::uint32_t c) {
      last = c;
      mesh::Face& f = faces_[c / 3];
      if (f[0] == v || f[1] == v || f[2] == v) {
        f[0] = mesh::kDeletedFace;
        --face_count_;
      } else {
        f[c % 3] = v;
      }
    });
    // u's corners join v's list; the dead ones are unlinked on the next walk.
    if (last != kNone) {
      next_[last] = head_[v];
      head_[v] = head_[u];
    }
    head_[u] = kNone;
    quadrics_[v].Add(quadrics_[u]);
    fixed_[u] = 1;
  }

  mesh::MeshStore& mesh_;
  mesh::Face* faces_;
  const math::Vec3* p_;
  std::uint32_t v_count_;
  std::uint32_t face_count_;       // alive
  platform::Block<std::uint32_t> head_;      // per vertex: its first corner
  platform::Block<std::uint32_t> next_;      // per corner: the next corner at the same vertex
  platform::Block<std::uint8_t> fixed_;      // per vertex: never moves (or is gone)
  platform::Block<std::uint32_t> mark_;      // per vertex: the stamp of the last walk that marked it
  platform::Block<std::uint32_t> touched_;   // per vertex: the last pass that removed it or grew its quadric
  platform::Block<Quadric> quadrics_;
  platform::Block<Candidate> candidates_;    // a pass's, one per vertex at most
  std::uint32_t stamp_ = 0;
};

}  // namespace

DecimateResult Decimate(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, double ratio) {
  DecimateResult result;
  const std::uint32_t f_count = mesh.face_count;
  result.faces_before = result.faces_after = f_count;
  if (f_count == 0 || mesh.vertex_count == 0 || !(ratio > 0) || ratio >= 1) return result;
  services.progress.Message("Decimate ..");
  math::Vec3 low = mesh.vertices[mesh.faces[0][0]], high = low;
  for (std::uint32_t f = 0; f < f_count; ++f)
    for (std::uint32_t k = 0; k < 3; ++k) {
      const math::Vec3& p = mesh.vertices[mesh.faces[f][k]];
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
  const double dx = double{high.x} - low.x, dy = double{high.y} - low.y, dz = double{high.z} - low.z;
  const double extent = std::sqrt(dx * dx + dy * dy + dz * dz);
  const auto target = static_cast<std::uint32_t>(std::llround(ratio * f_count));
  const double largest = Collapser(mesh, services, worker_count).Run(target);
  result.faces_after = mesh.face_count;
  result.error = extent > 0 ? static_cast<float>(std::sqrt(largest) / extent) : 0.0f;
  services.progress.Clear();
  return result;
}

}  // namespace varnel::meshops
