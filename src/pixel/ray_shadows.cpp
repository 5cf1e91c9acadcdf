// The ray-cast shadow walker, its span and the shadow test.

#include "pixel/ray_shadows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "math/vector_ops.h"
#include "meshops/segment_hits_triangle.h"
#include "pixel/attribute_walker.h"
#include "raster/face_corners.h"
#include "raster/span_clip.h"

namespace varnel::pixel {

namespace {

inline __m128 Lanes(const math::Vec4& v) { return _mm_setr_ps(v.x, v.y, v.z, v.w); }

// The face that blocked each light for the pixel before, tried first for the next pixel of the
// face: neighbouring pixels are mostly shadowed by the same face, and a hit by any face other
// than the drawn one is all the test asks.
struct LastBlockers {
  std::uint32_t face[3] = {meshops::FaceHierarchy::kNoFace, meshops::FaceHierarchy::kNoFace,
                           meshops::FaceHierarchy::kNoFace};
};

bool Blocks(const ShadowCasters& c, const math::Vec3& light, const math::Vec3& direction, float length, std::uint32_t drawn_face,
            std::uint32_t f) {
  if (f == drawn_face) return false;
  const mesh::Face& face = c.faces[f];
  if (!raster::FaceHeld(face, c.vertex_count)) return false;
  return meshops::SegmentHitsTriangle(direction, light, c.positions[face[0]], c.positions[face[1]],
                                      c.positions[face[2]], length, true)
      .hit;
}

// The first face found blocking the light (the one tried first when it blocks), or kNoFace.
std::uint32_t BlockingFace(const ShadowCasters& c, const math::Vec3& light, const math::Vec3& direction, float length,
                           std::uint32_t drawn_face, std::uint32_t try_first) {
  if (try_first != meshops::FaceHierarchy::kNoFace && Blocks(c, light, direction, length, drawn_face, try_first))
    return try_first;
  std::uint32_t found = meshops::FaceHierarchy::kNoFace;
  auto blocks = [&](std::uint32_t f) {
    if (!Blocks(c, light, direction, length, drawn_face, f)) return false;
    found = f;
    return true;
  };
  if (c.hierarchy != nullptr) {
    c.hierarchy->AnyHit(light, direction, length, blocks);
  } else {
    for (std::uint32_t f = 0; f < c.face_count && found == meshops::FaceHierarchy::kNoFace; ++f) blocks(f);
  }
  return found;
}

// The lit colour of one pixel: the largest of the unblocked lights' colours, 0 in every lane
// when all three are blocked.
std::uint32_t ShadePixel(const ShadowRayTarget& t, LastBlockers& last, std::uint32_t face_index, float x, float y,
                         float z, math::Vec3 n) {
  const float inverse = 1.0f / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  n = {n.x * inverse, n.y * inverse, n.z * inverse};
  __m128 acc = _mm_setzero_ps();
  const math::Vec3 p{x, y, z};
  for (int i = 0; i < 3; ++i) {
    const math::Vec3& light = t.lights->positions[static_cast<std::size_t>(i)];
    const math::Vec3 v = math::Subtract(p, light);
    const float distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float to_unit = 1.0f / distance;
    const math::Vec3 direction{v.x * to_unit, v.y * to_unit, v.z * to_unit};
    const std::uint32_t blocker =
        BlockingFace(t.casters, light, direction, distance - 1.0f, face_index, last.face[static_cast<std::size_t>(i)]);
    if (blocker != meshops::FaceHierarchy::kNoFace) {
      last.face[static_cast<std::size_t>(i)] = blocker;
      continue;
    }
    const procedural::PixelLight& l = t.lights->table[static_cast<std::size_t>(i)];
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
void ShadowRaySpan(const ShadowRayTarget& t, LastBlockers& last, std::uint32_t face_index, raster::RasterRegion region,
                   int y, int x_a, PixelEnd a, int x_b, PixelEnd b) {
  if (y < region.y_min || y >= region.y_max) return;
  raster::RegionColumns columns;
  if (!raster::OrderAndClipToRegion(x_a, a, x_b, b, region.x_min, region.x_max, columns)) return;
  x_a = columns.x_a;
  const float z_a = a.z;
  const math::Vec3 n_a{a.normal.x, a.normal.y, a.normal.z};
  const float r = 1.0f / static_cast<float>(columns.Length());
  const float dz = (b.z - a.z) * r;
  const math::Vec3 dn{(b.normal.x - a.normal.x) * r, (b.normal.y - a.normal.y) * r, (b.normal.z - a.normal.z) * r};
  const int begin = columns.Begin(), end = columns.End();
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width);
  for (int x = begin; x < end; ++x) {
    // The pixel's attributes from the span's start: the same wherever the region cuts the span.
    const float k = static_cast<float>(x - x_a);
    const float z = z_a + k * dz;
    const float nearest = t.aux[row + static_cast<std::size_t>(x)];
    if (!(z - 1.0f < nearest && nearest <= z + 1.0f)) continue;
    const math::Vec3 n{n_a.x + k * dn.x, n_a.y + k * dn.y, n_a.z + k * dn.z};
    t.color[row + static_cast<std::size_t>(x)] =
        ShadePixel(t, last, face_index, static_cast<float>(x), static_cast<float>(y), z, n);
  }
}

}  // namespace

bool LightBlocked(const ShadowCasters& c, const math::Vec3& light, const math::Vec3& direction, float length,
                  std::uint32_t drawn_face) {
  return BlockingFace(c, light, direction, length, drawn_face, meshops::FaceHierarchy::kNoFace) !=
         meshops::FaceHierarchy::kNoFace;
}

void ShadowRayWalker(const raster::PackedPoint (&points)[3], const float (&z)[3], const math::Vec3 (&normals)[3],
                     std::uint32_t face_index, raster::RasterRegion region, const ShadowRayTarget& target) {
  // The walk of the per-pixel models (the pre-pass's edges, depth and normal at start plus k
  // steps), so that it covers exactly the pixels whose nearest depth the pre-pass recorded: with
  // another x step a pixel on a steep edge could be the pre-pass's and no face's here, and stay
  // background inside the object. A face outside the region costs only the test.
  if (!FaceMayReach(points, region)) return;
  PixelEnd ends[3];
  for (int k = 0; k < 3; ++k) ends[k] = {{normals[k].x, normals[k].y, normals[k].z, 0.0f}, 0.0f, 0.0f, z[k]};
  LastBlockers last;
  WalkAttributes(points, ends, {region.y_min, region.y_max},
                 [&](int y, int x_a, const PixelEnd& a, int x_b, const PixelEnd& b) {
                   ShadowRaySpan(target, last, face_index, region, y, x_a, a, x_b, b);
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
