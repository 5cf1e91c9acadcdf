// The AttributeWalker: the pre-pass's walk of x and z, with the normal and texture coordinates
// stepped along the same edges.

#include "pixel/attribute_walker.h"

#include <algorithm>

#include "raster/float_depth_walker.h"

namespace varnel::pixel {

namespace {

// The normal and texture coordinates along one edge, at k rows below its start.
struct AttributeEdge {
  Vec4 normal, normal_step;
  float u = 0, u_step = 0, v = 0, v_step = 0;

  PixelEnd At(int k, float z) const {
    const float f = static_cast<float>(k);
    return {{normal.x + f * normal_step.x, normal.y + f * normal_step.y, normal.z + f * normal_step.z, 0.0f},
            u + f * u_step,
            v + f * v_step,
            z};
  }
};

// An edge of dy rows from a to b; with dy = 0 it draws no rows and its steps stay 0.
AttributeEdge EdgeOf(const PixelEnd& a, const PixelEnd& b, int dy) {
  AttributeEdge e;
  e.normal = {a.normal.x, a.normal.y, a.normal.z, 0.0f};
  e.u = a.u;
  e.v = a.v;
  if (dy == 0) return e;
  const float r = 1.0f / static_cast<float>(dy);
  e.normal_step = {(b.normal.x - a.normal.x) * r, (b.normal.y - a.normal.y) * r, (b.normal.z - a.normal.z) * r, 0.0f};
  e.u_step = (b.u - a.u) * r;
  e.v_step = (b.v - a.v) * r;
  return e;
}

// Whether no row of the triangle can reach the region's columns. A side's x at k rows down its edge
// is x_start + k round(dx x 1024 / dy), within k / 2 units of 1 / 1024 of the exact edge, which
// lies between the edge's ends; so every drawn column lies within dy / 2048 + 1 pixels of the
// vertices' x range.
bool OutsideColumns(const raster::PackedPoint (&points)[3], int dy, const raster::RasterRegion& region) {
  const int margin = dy / 2048 + 1;
  const int x_low = std::min({points[0].x, points[1].x, points[2].x});
  const int x_high = std::max({points[0].x, points[1].x, points[2].x});
  return x_high + margin <= region.x_min || x_low - margin >= region.x_max;
}

}  // namespace

void AttributeWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], PixelSpan span,
                     const PixelTarget& target) {
  const int row_begin = target.region.y_min, row_end = target.region.y_max;
  const int y_low = std::min({points[0].y, points[1].y, points[2].y});
  const int y_high = std::max({points[0].y, points[1].y, points[2].y});
  if (y_high <= row_begin || y_low >= row_end || y_low == y_high) return;
  if (OutsideColumns(points, y_high - y_low, target.region)) return;
  const raster::VertexOrder order = raster::SortByY(points);
  const int i0 = order.index[0], i1 = order.index[1], i2 = order.index[2];
  const int y0 = points[i0].y, y1 = points[i1].y, y2 = points[i2].y;
  const AttributeEdge long_edge = EdgeOf(ends[i0], ends[i2], y2 - y0);
  const AttributeEdge upper = EdgeOf(ends[i0], ends[i1], y1 - y0);
  const AttributeEdge lower = EdgeOf(ends[i1], ends[i2], y2 - y1);
  const float z[3] = {ends[0].z, ends[1].z, ends[2].z};
  PixelSpanRow row;
  row.target = &target;
  raster::WalkRows(points, z, row_begin, row_end, [&](int y, int x_a, float z_a, int x_b, float z_b) {
    row.y = y;
    row.x_a = x_a;
    row.x_b = x_b;
    row.a = long_edge.At(y - y0, z_a);
    row.b = y < y1 ? upper.At(y - y0, z_b) : lower.At(y - y1, z_b);
    span(row);
  });
}

}  // namespace varnel::pixel
