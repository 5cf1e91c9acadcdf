// The AttributeWalker: the one triangle walk with the pre-pass's x and z (FloatDepthPolicy), and
// the normal and texture coordinates stepped along the same edges.

#include "pixel/attribute_walker.h"

#include <xmmintrin.h>

#include <algorithm>

#include "raster/float_depth_walk.h"
#include "raster/triangle_walk.h"

namespace varnel::pixel {

namespace {

// The pre-pass's edge (x and z) with the normal and the texture coordinates, all at row k the
// start plus k steps. The ends are made four lanes at a time and stored whole, so that the span's
// four-lane loads of them are served straight from the stores.
struct AttributeEdge {
  raster::walk::FloatEdge xz;
  __m128 normal = _mm_setzero_ps(), normal_step = _mm_setzero_ps();
  __m128 uv = _mm_setzero_ps(), uv_step = _mm_setzero_ps();  // (u, v, 0, 0)
};

struct SpanEnd {
  int x = 0;
  PixelEnd end;
};

struct AttributePolicy {
  using Vertex = PixelEnd;
  using Edge = AttributeEdge;
  using Side = raster::walk::RowOf<AttributeEdge>;
  using End = SpanEnd;

  // An edge of dy rows from a to b; with dy = 0 it draws no rows and its steps stay 0.
  static Edge EdgeOf(raster::PackedPoint pa, const PixelEnd& a, raster::PackedPoint pb, const PixelEnd& b) {
    AttributeEdge e;
    e.xz = raster::walk::FloatDepthPolicy::EdgeOf(pa, a.z, pb, b.z);
    e.normal = _mm_setr_ps(a.normal.x, a.normal.y, a.normal.z, 0.0f);
    e.uv = _mm_setr_ps(a.u, a.v, 0.0f, 0.0f);
    const int dy = pb.y - pa.y;
    if (dy == 0) return e;
    const __m128 r = _mm_set1_ps(1.0f / static_cast<float>(dy));
    e.normal_step = _mm_mul_ps(_mm_sub_ps(_mm_setr_ps(b.normal.x, b.normal.y, b.normal.z, 0.0f), e.normal), r);
    e.uv_step = _mm_mul_ps(_mm_sub_ps(_mm_setr_ps(b.u, b.v, 0.0f, 0.0f), e.uv), r);
    return e;
  }
  static Side Start(const Edge& e, raster::PackedPoint, const Vertex&, std::int32_t k) { return {e, k}; }
  static void Step(Side& s, const Edge&) { ++s.k; }
  static End EndOf(const Side& s) {
    SpanEnd out;
    const AttributeEdge& e = s.edge;
    const __m128 k = _mm_set1_ps(static_cast<float>(s.k));
    out.x = e.xz.x.XAt(s.k) >> raster::fixed::kEdge22_10;
    _mm_storeu_ps(&out.end.normal.x, _mm_add_ps(e.normal, _mm_mul_ps(k, e.normal_step)));
    _mm_storel_pi(reinterpret_cast<__m64*>(&out.end.u), _mm_add_ps(e.uv, _mm_mul_ps(k, e.uv_step)));
    out.end.z = e.xz.ZAt(s.k);
    return out;
  }
};

}  // namespace

// A side's x at k rows down its edge is x_start + k round(dx x 1024 / dy), within k / 2 units of
// 1 / 1024 of the exact edge, which lies between the edge's ends; so every drawn column lies
// within dy / 2048 + 1 pixels of the vertices' x range.
bool FaceMayReach(const raster::PackedPoint (&points)[3], const raster::RasterRegion& region) {
  const int y_low = std::min({points[0].y, points[1].y, points[2].y});
  const int y_high = std::max({points[0].y, points[1].y, points[2].y});
  if (y_high <= region.y_min || y_low >= region.y_max || y_low == y_high) return false;
  const int margin = (y_high - y_low) / 2048 + 1;
  const int x_low = std::min({points[0].x, points[1].x, points[2].x});
  const int x_high = std::max({points[0].x, points[1].x, points[2].x});
  return x_high + margin > region.x_min && x_low - margin < region.x_max;
}

void AttributeWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], PixelSpan span,
                     const PixelTarget& target) {
  if (!FaceMayReach(points, target.region)) return;
  PixelSpanRow row;
  row.target = &target;
  raster::WalkTriangle<AttributePolicy>(points, ends, {target.region.y_min, target.region.y_max},
                                        [&](int y, const SpanEnd& a, const SpanEnd& b) {
                                          row.y = y;
                                          row.x_a = a.x;
                                          row.a = a.end;
                                          row.x_b = b.x;
                                          row.b = b.end;
                                          span(row);
                                        });
}

}  // namespace varnel::pixel
