// The ray-cast shadow walker, its span and the shadow test.

#include "pixel/ray_shadows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "math/vector_ops.h"
#include "meshops/segment_hits_triangle.h"
#include "raster/float_depth_walker.h"
#include "raster/span_clip.h"
#include "raster/triangle_walk.h"

namespace varnel::pixel {

namespace {

// One side of the walk: x in 22.10, depth and normal as floats, each at row k of its edge the
// start plus k steps, so that a row's attributes do not depend on which rows were walked before.
struct RayEdge {
  std::int32_t x_start = 0, x_step = 0;
  float z_start = 0, z_step = 0;
  Vec3 n_start, n_step;
  std::int32_t XAt(std::int32_t k) const {
    return static_cast<std::int32_t>(x_start + static_cast<std::int64_t>(k) * x_step);
  }
  float ZAt(std::int32_t k) const { return z_start + static_cast<float>(k) * z_step; }
  Vec3 NAt(std::int32_t k) const {
    const float kf = static_cast<float>(k);
    return {n_start.x + kf * n_step.x, n_start.y + kf * n_step.y, n_start.z + kf * n_step.z};
  }
};

RayEdge RayEdgeOf(raster::PackedPoint a, float za, const Vec3& na, raster::PackedPoint b, float zb, const Vec3& nb) {
  RayEdge e;
  e.x_start = a.x * 1024;
  e.z_start = za;
  e.n_start = na;
  const std::int32_t dy = b.y - a.y;
  if (dy == 0) return e;
  // The x step of the pre-pass's walk (rounded), so that this walk covers exactly the pixels
  // whose nearest depth the pre-pass recorded: with a truncated step a pixel on a steep edge
  // could be the pre-pass's and no face's here, and stay background inside the object.
  e.x_step = raster::walk::EdgeXOf(a, b).x_step;
  const float r = 1.0f / static_cast<float>(dy);
  e.z_step = (zb - za) * r;
  e.n_step = {(nb.x - na.x) * r, (nb.y - na.y) * r, (nb.z - na.z) * r};
  return e;
}

// A side's depth and normal, the span end of the walk.
struct RayAttributes {
  float z = 0;
  Vec3 n;
};

// The walk's attribute policy: x in 22.10, depth and normal as floats, each at row k of its edge
// the start plus k steps (RayEdge).
struct RayVertex {
  float z = 0;
  Vec3 n;
};
struct RayEnd {
  int x = 0;
  RayAttributes attributes;
};
struct RayPolicy {
  using Vertex = RayVertex;
  using Edge = RayEdge;
  using Side = raster::walk::RowOf<RayEdge>;
  using End = RayEnd;
  static Edge EdgeOf(raster::PackedPoint a, const Vertex& va, raster::PackedPoint b, const Vertex& vb) {
    return RayEdgeOf(a, va.z, va.n, b, vb.z, vb.n);
  }
  static Side Start(const Edge& e, raster::PackedPoint, const Vertex&, std::int32_t k) { return {e, k}; }
  static void Step(Side& s, const Edge&) { ++s.k; }
  static End EndOf(const Side& s) { return {s.edge.XAt(s.k) >> 10, {s.edge.ZAt(s.k), s.edge.NAt(s.k)}}; }
};

inline __m128 Lanes(const Vec4& v) { return _mm_setr_ps(v.x, v.y, v.z, v.w); }

// The lit colour of one pixel: the largest of the unblocked lights' colours, 0 in every lane
// when all three are blocked.
std::uint32_t ShadePixel(const ShadowRayTarget& t, std::uint32_t face_index, float x, float y, float z, Vec3 n) {
  const float inverse = 1.0f / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  n = {n.x * inverse, n.y * inverse, n.z * inverse};
  __m128 acc = _mm_setzero_ps();
  const Vec3 p{x, y, z};
  for (int i = 0; i < 3; ++i) {
    const Vec3& light = t.lights->positions[static_cast<std::size_t>(i)];
    const Vec3 v = math::Subtract(p, light);
    const float distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float to_unit = 1.0f / distance;
    const Vec3 direction{v.x * to_unit, v.y * to_unit, v.z * to_unit};
    if (LightBlocked(t.casters, light, direction, distance - 1.0f, face_index)) continue;
    const PixelLight& l = t.lights->table[static_cast<std::size_t>(i)];
    const float d = math::Dot(direction, n);
    const float d2 = d * d;
    const __m128 c = _mm_min_ps(
        _mm_add_ps(_mm_mul_ps(_mm_set1_ps(d), Lanes(l.diffuse)), _mm_mul_ps(_mm_set1_ps(d2 * d2), Lanes(l.specular))),
        _mm_set1_ps(255.0f));
    acc = _mm_max_ps(acc, c);
  }
  // Rounded to nearest (ties to even), saturated to bytes: blue, green, red, fourth byte.
  const __m128i words = _mm_cvtps_epi32(acc);
  const __m128i halves = _mm_packs_epi32(words, words);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
}

// ShadowRaySpan: one row of the walk, ends in either order.
void ShadowRaySpan(const ShadowRayTarget& t, std::uint32_t face_index, raster::RasterRegion region, int y, int x_a,
                   RayAttributes a, int x_b, RayAttributes b) {
  if (y < region.y_min || y >= region.y_max) return;
  raster::RegionColumns columns;
  if (!raster::OrderAndClipToRegion(x_a, a, x_b, b, region.x_min, region.x_max, columns)) return;
  x_a = columns.x_a;
  const float z_a = a.z;
  const Vec3 n_a = a.n;
  const float r = 1.0f / static_cast<float>(columns.Length());
  const float dz = (b.z - a.z) * r;
  const Vec3 dn{(b.n.x - a.n.x) * r, (b.n.y - a.n.y) * r, (b.n.z - a.n.z) * r};
  const int begin = columns.Begin(), end = columns.End();
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width);
  for (int x = begin; x < end; ++x) {
    // The pixel's attributes from the span's start: the same wherever the region cuts the span.
    const float k = static_cast<float>(x - x_a);
    const float z = z_a + k * dz;
    const float nearest = t.aux[row + static_cast<std::size_t>(x)];
    if (!(z - 1.0f < nearest && nearest <= z + 1.0f)) continue;
    const Vec3 n{n_a.x + k * dn.x, n_a.y + k * dn.y, n_a.z + k * dn.z};
    t.color[row + static_cast<std::size_t>(x)] =
        ShadePixel(t, face_index, static_cast<float>(x), static_cast<float>(y), z, n);
  }
}

}  // namespace

bool LightBlocked(const ShadowCasters& c, const Vec3& light, const Vec3& direction, float length,
                  std::uint32_t drawn_face) {
  auto blocks = [&](std::uint32_t f) {
    if (f == drawn_face) return false;
    const Face& face = c.faces[f];
    if (face[0] >= c.vertex_count || face[1] >= c.vertex_count || face[2] >= c.vertex_count) return false;
    return meshops::SegmentHitsTriangle(direction, light, c.positions[face[0]], c.positions[face[1]],
                                        c.positions[face[2]], length, true)
        .hit;
  };
  if (c.hierarchy != nullptr) return c.hierarchy->AnyHit(light, direction, length, blocks);
  for (std::uint32_t f = 0; f < c.face_count; ++f)
    if (blocks(f)) return true;
  return false;
}

void ShadowRayWalker(const raster::PackedPoint (&points)[3], const float (&z)[3], const Vec3 (&normals)[3],
                     std::uint32_t face_index, raster::RasterRegion region, const ShadowRayTarget& target) {
  const raster::VertexOrder order = raster::SortByY(points);
  const raster::PackedPoint p0 = points[order.index[0]], p1 = points[order.index[1]], p2 = points[order.index[2]];
  // The face's pixels lie in rows p0.y .. p2.y - 1 and, since a rounded step strays less than
  // a pixel per 2048 rows past an edge's ends, within a pixel and that of columns min x .. max
  // x - 1: a face outside the region by more is skipped whole.
  const int stray = 1 + (p2.y - p0.y) / 2048;
  const int x_lo = std::min({p0.x, p1.x, p2.x}) - stray, x_hi = std::max({p0.x, p1.x, p2.x}) + stray;
  if (p2.y <= region.y_min || p0.y >= region.y_max || x_hi <= region.x_min || x_lo >= region.x_max) return;
  const RayVertex vertices[3] = {{z[0], normals[0]}, {z[1], normals[1]}, {z[2], normals[2]}};
  raster::WalkTriangle<RayPolicy>(points, vertices, {region.y_min, region.y_max},
                                  [&](int y, const RayEnd& a, const RayEnd& b) {
                                    ShadowRaySpan(target, face_index, region, y, a.x, a.attributes, b.x, b.attributes);
                                  });
}

void DrawShadowRayFace(const raster::RasterScene& scene, const raster::PreparedFace& face) {
  if (scene.lights == nullptr || scene.aux == nullptr || scene.color == nullptr) return;
  ShadowRayTarget target;
  target.width = scene.width;
  target.color = scene.color;
  target.aux = scene.aux;
  target.lights = scene.lights;
  target.casters = {scene.faces, scene.face_count, scene.screen_vertices, scene.vertex_count, scene.shadow_casters};
  ShadowRayWalker(face.points, face.float_depth, face.normals, face.face_index, face.region, target);
}

}  // namespace varnel::pixel
