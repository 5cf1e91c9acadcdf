// The ray-cast shadow walker, its span and the shadow test.

#include "pixel/ray_shadows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "math/vector_ops.h"
#include "meshops/segment_hits_triangle.h"
#include "raster/float_depth_walker.h"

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

RayEdge EdgeOf(raster::PackedPoint a, float za, const Vec3& na, raster::PackedPoint b, float zb, const Vec3& nb) {
  RayEdge e;
  e.x_start = a.x * 1024;
  e.z_start = za;
  e.n_start = na;
  const std::int32_t dy = b.y - a.y;
  if (dy == 0) return e;
  // The x step of the pre-pass's walk (rounded), so that this walk covers exactly the pixels
  // whose nearest depth the pre-pass recorded: with a truncated step a pixel on a steep edge
  // could be the pre-pass's and no face's here, and stay background inside the object.
  e.x_step = raster::walk::EdgeOf(a, za, b, zb).x_step;
  const float r = 1.0f / static_cast<float>(dy);
  e.z_step = (zb - za) * r;
  e.n_step = {(nb.x - na.x) * r, (nb.y - na.y) * r, (nb.z - na.z) * r};
  return e;
}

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
                   float z_a, Vec3 n_a, int x_b, float z_b, Vec3 n_b) {
  if (y < region.y_min || y >= region.y_max || x_a == x_b) return;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(z_a, z_b);
    std::swap(n_a, n_b);
  }
  if (x_a >= region.x_max || x_b <= region.x_min) return;
  const float r = 1.0f / static_cast<float>(x_b - x_a);
  const float dz = (z_b - z_a) * r;
  const Vec3 dn{(n_b.x - n_a.x) * r, (n_b.y - n_a.y) * r, (n_b.z - n_a.z) * r};
  const int begin = std::max<int>(x_a, region.x_min), end = std::min<int>(x_b, region.x_max);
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
  const int i0 = order.index[0], i1 = order.index[1], i2 = order.index[2];
  const raster::PackedPoint p0 = points[i0], p1 = points[i1], p2 = points[i2];
  // The face's pixels lie in rows p0.y .. p2.y - 1 and, since a rounded step strays less than
  // a pixel per 2048 rows past an edge's ends, within a pixel and that of columns min x .. max
  // x - 1: a face outside the region by more is skipped whole.
  const int stray = 1 + (p2.y - p0.y) / 2048;
  const int x_lo = std::min({p0.x, p1.x, p2.x}) - stray, x_hi = std::max({p0.x, p1.x, p2.x}) + stray;
  if (p2.y <= region.y_min || p0.y >= region.y_max || x_hi <= region.x_min || x_lo >= region.x_max) return;
  const RayEdge long_edge = EdgeOf(p0, z[i0], normals[i0], p2, z[i2], normals[i2]);
  const RayEdge upper = EdgeOf(p0, z[i0], normals[i0], p1, z[i1], normals[i1]);
  const RayEdge lower = EdgeOf(p1, z[i1], normals[i1], p2, z[i2], normals[i2]);
  const int top = std::max<int>(p0.y, region.y_min), bottom = std::min<int>(p2.y, region.y_max);
  for (int y = top; y < bottom; ++y) {
    const std::int32_t k = y - p0.y;
    const bool upper_half = y < p1.y;
    const RayEdge& b = upper_half ? upper : lower;
    const std::int32_t kb = upper_half ? k : y - p1.y;
    ShadowRaySpan(target, face_index, region, y, long_edge.XAt(k) >> 10, long_edge.ZAt(k), long_edge.NAt(k),
                  b.XAt(kb) >> 10, b.ZAt(kb), b.NAt(kb));
  }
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
