// MeasureMesh: the edge groups give the edge counts, the winding check, the components (faces
// joined through edges) and the fans around each position (corners joined through the edges at
// it); the faces give area, volume and the degenerate count.

#include "meshops/mesh_report.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "meshops/face_area.h"
#include "meshops/repairs.h"
#include "meshops/surface_topology.h"

namespace varnel::meshops {
namespace {

struct Sums {
  double area = 0, volume = 0;
  std::uint32_t degenerate = 0;
};

// Faces per block of the sums: the blocks are added in order, so the sums do not depend on
// how many workers made them.
constexpr std::uint32_t kSumBlock = 1u << 14;

Sums SumFaces(const mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count) {
  const std::uint32_t f_count = mesh.face_count;
  const std::uint32_t blocks = (f_count + kSumBlock - 1) / kSumBlock;
  platform::Block<Sums> partial = services.memory.ObtainElements<Sums>(blocks);
  ForRanges(services, worker_count, blocks, [&](std::uint32_t first, std::uint32_t last, std::uint32_t) {
    const math::Vec3* p = mesh.vertices.data();
    for (std::uint32_t b = first; b < last; ++b) {
      Sums s;
      for (std::uint32_t f = b * kSumBlock, end = std::min(f_count, f + kSumBlock); f < end; ++f) {
        const math::Vec3& a = p[mesh.faces[f][0]];
        const math::Vec3& q = p[mesh.faces[f][1]];
        const math::Vec3& c = p[mesh.faces[f][2]];
        const TwiceArea twice = FaceAreaVector(a, q, c);
        s.area += twice.Length() / 2;
        s.degenerate += twice.Zero();
        // a . (b x c): the signed volume of the tetrahedron on the origin, times six.
        const double bx = q.x, by = q.y, bz = q.z, cx = c.x, cy = c.y, cz = c.z;
        s.volume += a.x * (by * cz - bz * cy) + a.y * (bz * cx - bx * cz) + a.z * (bx * cy - by * cx);
      }
      partial[b] = s;
    }
  });
  Sums total;
  for (std::uint32_t b = 0; b < blocks; ++b) {
    total.area += partial[b].area;
    total.volume += partial[b].volume;
    total.degenerate += partial[b].degenerate;
  }
  total.volume /= 6;
  return total;
}

}  // namespace

MeshReport MeasureMesh(const mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, double length_scale) {
  services.progress.Message("Mesh report ..");
  MeshReport r;
  const std::uint32_t f_count = mesh.face_count, v_count = mesh.vertex_count;
  r.faces = f_count;
  const PositionClasses classes = ClassifyPositions(mesh, services.memory);
  const std::uint32_t* canonical = classes.canonical.data();
  const EdgeGroups groups = GroupEdges(mesh, classes, services, worker_count);
  r.edges = groups.edge_count;

  const mesh::Face* faces = mesh.faces.data();
  auto class_at = [&](std::uint32_t corner) { return canonical[faces[corner / 3][corner % 3]]; };
  DisjointSets components(services.memory, f_count);
  // The fans: corners (a face at a position) joined when their faces share an edge at that
  // position, and when one face reaches the position twice.
  DisjointSets fans(services.memory, 3 * f_count);
  bool oriented = true;
  const EdgeUse* uses = groups.uses.data();
  ForEachEdge(groups, 0, v_count, [&](std::uint32_t lower, std::uint32_t i, std::uint32_t j) {
    const std::uint32_t n = j - i;
    if (n == 1) ++r.boundary_edges;
    if (n >= 3) ++r.non_manifold_edges;
    // Two uses from the same position run the same way.
    if (n >= 3 || (n == 2 && class_at(uses[i].corner) == class_at(uses[i + 1].corner))) oriented = false;
    const std::uint32_t c0 = uses[i].corner;
    const bool forward0 = class_at(c0) == lower;
    for (std::uint32_t k = i + 1; k < j; ++k) {
      const std::uint32_t c = uses[k].corner;
      components.Unite(CornerFace(c0), CornerFace(c));
      const bool forward = class_at(c) == lower;
      // The corner at the lower end is the edge's own corner when it runs from there.
      fans.Unite(forward0 ? c0 : NextCorner(c0), forward ? c : NextCorner(c));
      fans.Unite(forward0 ? NextCorner(c0) : c0, forward ? NextCorner(c) : c);
    }
  });
  for (std::uint32_t f = 0; f < f_count; ++f)
    for (std::uint32_t k = 0; k < 3; ++k)
      for (std::uint32_t m = k + 1; m < 3; ++m)
        if (canonical[faces[f][k]] == canonical[faces[f][m]]) fans.Unite(3 * f + k, 3 * f + m);

  {
    // Per position: 0 unused, 1 one fan, 2 more.
    platform::Block<std::uint8_t> fan_count = services.memory.ObtainElements<std::uint8_t>(v_count);
    for (std::uint32_t c = 0; c < 3 * f_count; ++c)
      if (fans.Find(c) == c) {
        std::uint8_t& n = fan_count[class_at(c)];
        n = static_cast<std::uint8_t>(std::min(2, n + 1));
      }
    for (std::uint32_t v = 0; v < v_count; ++v) {
      r.vertices += fan_count[v] > 0;
      r.non_manifold_vertices += fan_count[v] > 1;
    }
  }
  for (std::uint32_t f = 0; f < f_count; ++f) r.components += components.Find(f) == f;

  if (r.non_manifold_edges == 0 && r.non_manifold_vertices == 0) {
    // A boundary loop is a set of positions joined through boundary edges.
    DisjointSets loops(services.memory, v_count);
    platform::Block<std::uint8_t> on_boundary = services.memory.ObtainElements<std::uint8_t>(v_count);
    ForEachEdge(groups, 0, v_count, [&](std::uint32_t lower, std::uint32_t i, std::uint32_t j) {
      if (j - i != 1) return;
      loops.Unite(lower, uses[i].higher);
      on_boundary[lower] = on_boundary[uses[i].higher] = 1;
    });
    std::uint32_t holes = 0;
    for (std::uint32_t v = 0; v < v_count; ++v) holes += on_boundary[v] && loops.Find(v) == v;
    r.holes = holes;
  }

  r.euler_characteristic = std::int64_t{r.vertices} - r.edges + f_count;
  const Sums sums = SumFaces(mesh, services, worker_count);
  r.surface_area = sums.area * length_scale * length_scale;
  r.degenerate_faces = sums.degenerate;
  r.duplicate_faces = CountDuplicateFaces(mesh, classes, services, worker_count);
  if (f_count > 0) {
    r.watertight = r.boundary_edges == 0 && r.non_manifold_edges == 0;
    r.oriented = oriented;
    if (*r.watertight && oriented) {
      r.volume = sums.volume * length_scale * length_scale * length_scale;
      const std::int64_t twice_genus = 2 - r.euler_characteristic;
      if (r.components == 1 && r.non_manifold_vertices == 0 && twice_genus >= 0 && twice_genus % 2 == 0)
        r.genus = twice_genus / 2;
    }
  }
  services.progress.Clear();
  return r;
}

}  // namespace varnel::meshops
