// The AttributeWalker: the pre-pass's walk of x and z, with the normal and texture coordinates
// stepped along the same edges.

#include "pixel/attribute_walker.h"

#include <xmmintrin.h>

#include <algorithm>

#include "raster/float_depth_walker.h"

namespace varnel::pixel {

namespace {

// The normal and texture coordinates along one edge, at k rows below its start. The ends are made
// four lanes at a time and stored whole, so that the span's four-lane loads of them are served
// straight from the stores.
struct AttributeEdge {
  __m128 normal = _mm_setzero_ps(), normal_step = _mm_setzero_ps();
  __m128 uv = _mm_setzero_ps(), uv_step = _mm_setzero_ps();  // (u, v, 0, 0)

  void At(int k, float z, PixelEnd& end) const {
    const __m128 f = _mm_set1_ps(static_cast<float>(k));
    _mm_storeu_ps(&end.normal.x, _mm_add_ps(normal, _mm_mul_ps(f, normal_step)));
    _mm_storel_pi(reinterpret_cast<__m64*>(&end.u), _mm_add_ps(uv, _mm_mul_ps(f, uv_step)));
    end.z = z;
  }
};

// An edge of dy rows from a to b; with dy = 0 it draws no rows and its steps stay 0.
AttributeEdge EdgeOf(const PixelEnd& a, const PixelEnd& b, int dy) {
  AttributeEdge e;
  e.normal = _mm_setr_ps(a.normal.x, a.normal.y, a.normal.z, 0.0f);
  e.uv = _mm_setr_ps(a.u, a.v, 0.0f, 0.0f);
  if (dy == 0) return e;
  const __m128 r = _mm_set1_ps(1.0f / static_cast<float>(dy));
  e.normal_step = _mm_mul_ps(_mm_sub_ps(_mm_setr_ps(b.normal.x, b.normal.y, b.normal.z, 0.0f), e.normal), r);
  e.uv_step = _mm_mul_ps(_mm_sub_ps(_mm_setr_ps(b.u, b.v, 0.0f, 0.0f), e.uv), r);
  return e;
}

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
  const raster::VertexOrder order = raster::SortByY(points);
  const int i0 = order.index[0], i1 = order.index[1], i2 = order.index[2];
  const int y0 = points[i0].y, y1 = points[i1].y, y2 = points[i2].y;
  const AttributeEdge long_edge = EdgeOf(ends[i0], ends[i2], y2 - y0);
  const AttributeEdge upper = EdgeOf(ends[i0], ends[i1], y1 - y0);
  const AttributeEdge lower = EdgeOf(ends[i1], ends[i2], y2 - y1);
  const float z[3] = {ends[0].z, ends[1].z, ends[2].z};
  PixelSpanRow row;
  row.target = &target;
  raster::WalkRows(points, z, target.region.y_min, target.region.y_max, [&](int y, int x_a, float z_a, int x_b, float z_b) {
    row.y = y;
    row.x_a = x_a;
    row.x_b = x_b;
    long_edge.At(y - y0, z_a, row.a);
    if (y < y1)
      upper.At(y - y0, z_b, row.b);
    else
      lower.At(y - y1, z_b, row.b);
    span(row);
  });
}

}  // namespace varnel::pixel
