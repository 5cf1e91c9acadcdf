// The flat filler.
//
// Edge x is 22.10 (x x 1024), stepped per row by trunc(65536 / dy) x dx >> 6; edge depth is
// z x 256, stepped by trunc(65536 / dy) x dz >> 8. The long edge (0 to 2) is side A throughout;
// side B runs 0 to 1 above row y1 and restarts at vertex 1 for 1 to 2 below it.

#include "raster/flat_filler.h"

#include <algorithm>
#include <utility>

namespace varnel::raster {

namespace {

struct EdgeStep {
  std::int32_t x = 0;  // 22.10 per row
  std::int32_t z = 0;  // depth x 256 per row
};

// The per-row steps of the edge from a to b (b.y >= a.y); dy = 0 gives zero steps, never used.
EdgeStep StepsOf(PackedPoint a, std::int32_t za, PackedPoint b, std::int32_t zb) {
  const std::int32_t dy = b.y - a.y;
  if (dy == 0) return {};
  const std::int32_t r = fixed::DivTruncFast(65536, dy);
  return {fixed::MulShiftFloor(r, b.x - a.x, 6), fixed::MulShiftFloor(r, zb - za, 8)};
}

// A plain loop: spans are short (a few pixels on the meshes this draws), where four-pixel blocks
// cost more to set up than they save.
inline void SpanPixels(std::uint32_t* color_row, std::int32_t* depth_row, int x_begin, int x_end, std::int32_t z,
                       std::int32_t dz, std::uint32_t colour) {
  for (int x = x_begin; x < x_end; ++x, z += dz) {
    if (z < depth_row[x]) {
      depth_row[x] = z;
      color_row[x] = colour;
    }
  }
}

// The span step (FlatSpan), inlined into the triangle walk.
inline void SpanStep(const IntCanvas& canvas, int y, int x_a, std::int32_t z_a, int x_b, std::int32_t z_b,
                     std::uint32_t colour) {
  if (x_a == x_b) return;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(z_a, z_b);
  }
  const int width = canvas.width;
  if (x_a >= width || x_b <= 0) return;
  // |z_b - z_a| < 2^24 and -x_a < x_b - x_a, so (-x_a) dz stays below 2^24 as well.
  const std::int32_t dz = fixed::DivTruncFast(z_b - z_a, x_b - x_a);
  if (x_a < 0) {
    z_a += -x_a * dz;
    x_a = 0;
  }
  if (x_b > width) x_b = width;
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  SpanPixels(canvas.color + row, canvas.depth + row, x_a, x_b, z_a, dz, colour);
}

}  // namespace

void FlatSpan(const IntCanvas& canvas, int y, int x_a, std::int32_t z_a, int x_b, std::int32_t z_b,
              std::uint32_t colour) {
  SpanStep(canvas, y, x_a, z_a, x_b, z_b, colour);
}

void FlatFiller(const PackedPoint (&points)[3], std::uint32_t colour, const std::int16_t (&z)[3], int y_min, int y_max,
                const IntCanvas& canvas) {
  const VertexOrder order = SortByY(points);
  const PackedPoint p0 = points[order.index[0]], p1 = points[order.index[1]], p2 = points[order.index[2]];
  const std::int32_t z0 = z[order.index[0]], z1 = z[order.index[1]], z2 = z[order.index[2]];
  const RowRange rows = ClipRows(y_min, y_max, canvas.height);
  const int top = std::max<int>(p0.y, rows.begin);
  const int bottom = std::min<int>(p2.y, rows.end);
  if (top >= bottom) return;

  const EdgeStep long_edge = StepsOf(p0, z0, p2, z2);
  const EdgeStep upper_edge = StepsOf(p0, z0, p1, z1);
  const EdgeStep lower_edge = StepsOf(p1, z1, p2, z2);

  // Side A at row y is exactly its start plus (y - y0) steps, so rows outside the region are
  // skipped by one multiplication instead of stepped through.
  const std::int32_t k = top - p0.y;
  std::int32_t a_x = p0.x * 1024 + k * long_edge.x;
  std::int32_t a_z = z0 * 256 + k * long_edge.z;
  // Rows y .. end - 1 with side B starting from vertex v on its edge.
  int y = top;
  auto half = [&](int end, PackedPoint v, std::int32_t zv, const EdgeStep& b_step) {
    const std::int32_t kb = y - v.y;
    std::int32_t b_x = v.x * 1024 + kb * b_step.x;
    std::int32_t b_z = zv * 256 + kb * b_step.z;
    for (; y < end; ++y) {
      SpanStep(canvas, y, a_x >> 10, a_z, b_x >> 10, b_z, colour);
      a_x += long_edge.x;
      a_z += long_edge.z;
      b_x += b_step.x;
      b_z += b_step.z;
    }
  };
  const int middle = std::min<int>(p1.y, bottom);
  if (y < middle) half(middle, p0, z0, upper_edge);
  if (y < bottom) half(bottom, p1, z1, lower_edge);
}

}  // namespace varnel::raster
