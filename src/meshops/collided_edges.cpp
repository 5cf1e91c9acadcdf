// DetectCollidedEdges and SmoothInsideEdges: one search per edge, through the FaceHierarchy or
// over all faces, split over the four fan-out workers by edge ranges.

#include "meshops/collided_edges.h"

#include <atomic>
#include <bit>
#include <cmath>

#include "math/vector_ops.h"
#include "meshops/face_hierarchy.h"
#include "meshops/segment_hits_triangle.h"
#include "platform/workers.h"

namespace varnel::meshops {
namespace {

// One edge as a segment from its higher-numbered endpoint B toward A.
struct EdgeSegment {
  std::uint32_t a = 0, b = 0;
  math::Vec3 origin;     // B
  math::Vec3 direction;  // (A - B) / L
  float length = 0;
};

// False for an edge that can hit nothing: an endpoint outside the vertices, or no direction.
bool SegmentOfEdge(const mesh::MeshStore& mesh, std::uint32_t e, EdgeSegment& s) {
  const mesh::Edge& edge = mesh.edge_list[e];
  if (edge.lower >= mesh.vertex_count || edge.higher >= mesh.vertex_count) return false;
  s.a = edge.lower;
  s.b = edge.higher;
  const math::Vec3& a = mesh.vertices[s.a];
  const math::Vec3& b = mesh.vertices[s.b];
  const math::Vec3 d = math::Subtract(a, b);
  s.length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(s.length > 0.0f) || !std::isfinite(s.length)) return false;
  const float inverse = 1.0f / s.length;
  s.origin = b;
  s.direction = {d.x * inverse, d.y * inverse, d.z * inverse};
  return true;
}

// The test of one face: skipped when a corner is an endpoint (checked before the intersection)
// or lies outside the vertices.
inline TriangleHit EdgeHitsFace(const mesh::MeshStore& mesh, const EdgeSegment& s, std::uint32_t f) {
  const mesh::Face& face = mesh.faces[f];
  for (int k = 0; k < 3; ++k)
    if (face[k] == s.a || face[k] == s.b || face[k] >= mesh.vertex_count) return {};
  return SegmentHitsTriangle(s.direction, s.origin, mesh.vertices[face[0]], mesh.vertices[face[1]],
                             mesh.vertices[face[2]], s.length, true);
}

struct FirstHit {
  std::uint32_t face = FaceHierarchy::kNoFace;
  float t = 0;
};

// The lowest-numbered face the edge hits, with its distance.
FirstHit FirstHitOf(const mesh::MeshStore& mesh, const FaceHierarchy* hierarchy, const EdgeSegment& s) {
  FirstHit first;
  if (hierarchy == nullptr) {
    for (std::uint32_t f = 0; f < mesh.face_count; ++f) {
      const TriangleHit h = EdgeHitsFace(mesh, s, f);
      if (h.hit) return {f, h.t};
    }
    return first;
  }
  // LowestHit offers only faces below the best so far, so the last true test is the answer.
  first.face = hierarchy->LowestHit(s.origin, s.direction, s.length, [&](std::uint32_t f) {
    const TriangleHit h = EdgeHitsFace(mesh, s, f);
    if (h.hit) first.t = h.t;
    return h.hit;
  });
  return first;
}

bool AnyHitOf(const mesh::MeshStore& mesh, const FaceHierarchy* hierarchy, const EdgeSegment& s) {
  if (hierarchy == nullptr) {
    for (std::uint32_t f = 0; f < mesh.face_count; ++f)
      if (EdgeHitsFace(mesh, s, f).hit) return true;
    return false;
  }
  return hierarchy->AnyHit(s.origin, s.direction, s.length,
                           [&](std::uint32_t f) { return EdgeHitsFace(mesh, s, f).hit; });
}

// Worker w's edges: w floor(U/4) .. (w+1) floor(U/4) - 1, worker 3 also the last U mod 4.
struct EdgeRange {
  std::uint32_t begin = 0, end = 0;
};
EdgeRange RangeOf(std::uint32_t parameter, std::uint32_t edge_count) {
  const std::uint32_t w = parameter & 3u, quarter = edge_count / 4;
  return {w * quarter, w == 3 ? edge_count : (w + 1) * quarter};
}

// The hierarchy over Vertices when the search asks for it (built on the command thread).
const FaceHierarchy* BuildFor(FaceSearch search, const mesh::MeshStore& mesh, platform::Services& services, FaceHierarchy& hierarchy) {
  if (search != FaceSearch::Hierarchy) return nullptr;
  hierarchy.Build(mesh.vertices.data(), mesh.vertex_count, mesh.faces.data(), mesh.face_count, services.memory,
                  &services.workers);
  return &hierarchy;
}

// A move proposed by one edge; vertex kNoFace for none.
struct Move {
  std::uint32_t vertex = FaceHierarchy::kNoFace;
  math::Vec3 position;
};

}  // namespace

void DetectCollidedEdges(mesh::MeshStore& mesh, platform::Services& services, FaceSearch search) {
  services.progress.Message("Collided edges detecting ..");
  const std::uint32_t edge_count = mesh.edge_list.held() ? mesh.edge_count : 0;
  const std::size_t bytes = edge_count / 8 + 32;
  if (!mesh.collided_edge_marks.holds(bytes)) mesh.collided_edge_marks = services.memory.Obtain<std::uint8_t>(bytes);
  std::uint8_t* marks = mesh.collided_edge_marks.data();
  std::fill_n(marks, mesh.collided_edge_marks.bytes(), std::uint8_t{0});

  FaceHierarchy hierarchy;
  const FaceHierarchy* h = BuildFor(search, mesh, services, hierarchy);
  const mesh::MeshStore& m = mesh;
  services.workers.FanOut(
      [&m, h, marks, edge_count](std::uint32_t parameter) {
        const EdgeRange r = RangeOf(parameter, edge_count);
        for (std::uint32_t e = r.begin; e < r.end; ++e) {
          EdgeSegment s;
          if (!SegmentOfEdge(m, e, s) || !AnyHitOf(m, h, s)) continue;
          // Neighbouring workers' ranges meet inside one byte.
          std::atomic_ref<std::uint8_t>(marks[e / 8])
              .fetch_or(static_cast<std::uint8_t>(1u << (e % 8)), std::memory_order_relaxed);
        }
      },
      0);
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < (edge_count + 7) / 8; ++i) count += static_cast<std::uint32_t>(std::popcount(marks[i]));
  mesh.collided_edge_count = count;
  services.progress.Clear();
}

bool SmoothInsideEdges(mesh::MeshStore& mesh, platform::Services& services, FaceSearch search) {
  services.progress.Message("Smooth inside edges..");
  const std::uint32_t edge_count = mesh.edge_list.held() ? mesh.edge_count : 0;
  if (edge_count == 0 || !mesh.face_normals.holds(mesh.face_count)) {
    services.progress.Clear();
    return false;
  }
  // One slot per edge, written only by the worker that owns the edge: no two workers share a
  // slot, and the moves are applied after all of them, in edge order.
  platform::Block<Move> moves = services.memory.ObtainElements<Move>(edge_count);
  FaceHierarchy hierarchy;
  const FaceHierarchy* h = BuildFor(search, mesh, services, hierarchy);
  const mesh::MeshStore& m = mesh;
  Move* out = moves.data();
  services.workers.FanOut(
      [&m, h, out, edge_count](std::uint32_t parameter) {
        const EdgeRange r = RangeOf(parameter, edge_count);
        for (std::uint32_t e = r.begin; e < r.end; ++e) {
          out[e] = Move{};
          EdgeSegment s;
          if (!SegmentOfEdge(m, e, s)) continue;
          const FirstHit first = FirstHitOf(m, h, s);
          if (first.face == FaceHierarchy::kNoFace) continue;
          const math::Vec3& d = s.direction;
          const math::Vec3 x{s.origin.x + first.t * d.x, s.origin.y + first.t * d.y, s.origin.z + first.t * d.z};
          const float side = math::Dot(math::Subtract(x, m.vertices[s.a]), m.face_normals[first.face]);
          if (!(side < 0.0f))
            out[e] = {s.a, {x.x + kSmoothingStep * d.x, x.y + kSmoothingStep * d.y, x.z + kSmoothingStep * d.z}};
          else
            out[e] = {s.b, {x.x - kSmoothingStep * d.x, x.y - kSmoothingStep * d.y, x.z - kSmoothingStep * d.z}};
        }
      },
      0);
  bool moved = false;
  for (std::uint32_t e = 0; e < edge_count; ++e) {
    if (out[e].vertex == FaceHierarchy::kNoFace) continue;
    mesh.vertices[out[e].vertex] = out[e].position;
    moved = true;
  }
  services.progress.Clear();
  return moved;
}

}  // namespace varnel::meshops
