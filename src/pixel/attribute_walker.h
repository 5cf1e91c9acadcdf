// The AttributeWalker of the models lit per pixel: walks one triangle's rows inside a worker's
// region and hands each row, with the normal, texture coordinates and depth of both ends, to a
// pixel span.
#pragma once

#include <xmmintrin.h>

#include "pixel/pixel_span_table.h"
#include "pixel/pixel_spans.h"
#include "raster/float_depth_walk.h"
#include "raster/raster_types.h"
#include "raster/triangle_walk.h"

namespace varnel::pixel {

namespace walk {

// How an edge's 22.10 x steps per row: (dx x 1024) / dy rounded to nearest (the pre-pass's walk,
// EdgeXOf) or truncated toward zero (the fur walk).
enum class XStep : std::uint8_t { Rounded, Truncated };

inline raster::walk::EdgeX TruncatedEdgeXOf(raster::PackedPoint a, raster::PackedPoint b) {
  raster::walk::EdgeX e;
  e.x_start = a.x * 1024;
  const int dy = b.y - a.y;
  // |dx| < 2^16, so dx x 1024 fits 32 bits.
  if (dy != 0) e.x_step = (b.x - a.x) * 1024 / dy;
  return e;
}

// The pre-pass's edge (x and z) with the normal and the texture coordinates, all at row k the
// start plus k steps. The ends are made four lanes at a time and stored whole, so that the span's
// four-lane loads of them are served straight from the stores.
struct AttributeEdge {
  raster::walk::FloatEdge xz;
  __m128 normal = _mm_setzero_ps(), normal_step = _mm_setzero_ps();
  __m128 uv = _mm_setzero_ps(), uv_step = _mm_setzero_ps();  // (u, v, 0, 0)
};

// The walk of the attributes lit per pixel: x by the XStep, the depth, normal, u and v each
// stepping by (end - start) x (1 / dy); a side at k rows down its edge is the start plus k steps.
template <XStep kXStep>
struct AttributePolicyOf {
  using Vertex = PixelEnd;
  using Edge = AttributeEdge;
  using Side = raster::walk::RowOf<AttributeEdge>;
  using End = PixelSpanEnd;

  // An edge of dy rows from a to b; with dy = 0 it draws no rows and its steps stay 0.
  static Edge EdgeOf(raster::PackedPoint pa, const PixelEnd& a, raster::PackedPoint pb, const PixelEnd& b) {
    AttributeEdge e;
    e.xz = raster::walk::FloatDepthPolicy::EdgeOf(pa, a.z, pb, b.z);
    if constexpr (kXStep == XStep::Truncated) e.xz.x = TruncatedEdgeXOf(pa, pb);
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
    PixelSpanEnd out;
    const AttributeEdge& e = s.edge;
    const __m128 k = _mm_set1_ps(static_cast<float>(s.k));
    out.x = e.xz.x.XAt(s.k) >> raster::fixed::kEdge22_10;
    _mm_storeu_ps(&out.end.normal.x, _mm_add_ps(e.normal, _mm_mul_ps(k, e.normal_step)));
    _mm_storel_pi(reinterpret_cast<__m64*>(&out.end.u), _mm_add_ps(e.uv, _mm_mul_ps(k, e.uv_step)));
    out.end.z = e.xz.ZAt(s.k);
    return out;
  }
};
using AttributePolicy = AttributePolicyOf<XStep::Rounded>;

}  // namespace walk

// Whether a triangle may draw in the region: false only when none of its rows lies in the region's
// rows or when its vertices' x range, widened by what the 22.10 steps may drift over its rows,
// lies beyond the region's columns. Never false for a triangle with a pixel in the region.
bool FaceMayReach(const raster::PackedPoint (&points)[3], const raster::RasterRegion& region);

// The one triangle walk with the pre-pass's x and z (the PrepassWalker's policy: edges in 22.10
// with the x step round(dx x 1024 / dy), depth steps (dz / dy), each side at row k of its edge
// the start plus k steps), so each row covers exactly the pixels the pre-pass saw there, with
// the same depths at its ends; the normal, u and v of each side step by (end - start) / dy along
// the same edges. For each row y of the triangle with target.region's y_min <= y < y_max:
// span({x_a = side A >> 10, x_b = side B >> 10, y, both ends' attributes}), side A on the edge
// from the top vertex to the bottom one. ends[k] belongs to points[k]. A face with no pixel in
// the region (FaceMayReach) costs only that test. Runs on the calling thread; the span writes
// only inside the region.
void AttributeWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], PixelSpan span,
                     const PixelTarget& target);

// The walk of the AttributeWalker (or, with XStep::Truncated, of the FurWalker) over the rows of
// `rows` (on the canvas), calling row(y, x_a, end_a, x_b, end_b) per row: for the walkers whose
// spans take these attributes.
template <walk::XStep kXStep = walk::XStep::Rounded, class RowFn>
void WalkAttributes(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], raster::RowRange rows,
                    RowFn&& row) {
  raster::WalkTriangle<walk::AttributePolicyOf<kXStep>>(points, ends, rows,
                                                        [&](int y, const PixelSpanEnd& a, const PixelSpanEnd& b) {
                                                          row(y, a.x, a.end, b.x, b.end);
                                                        });
}

// The same walk over target.region's rows, each row handed to span as a Row (x_a, x_b, y, a, b
// and the target): the AttributeWalker's PixelSpanRow, the FurWalker's FurSpanRow.
template <walk::XStep kXStep, class Row, class Target, class Span>
void WalkSpanRows(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], const Target& target,
                  Span span) {
  Row row;
  row.target = &target;
  WalkAttributes<kXStep>(points, ends, {target.region.y_min, target.region.y_max},
                         [&](int y, int x_a, const PixelEnd& a, int x_b, const PixelEnd& b) {
                           row.y = y;
                           row.x_a = x_a;
                           row.a = a;
                           row.x_b = x_b;
                           row.b = b;
                           span(row);
                         });
}

}  // namespace varnel::pixel
