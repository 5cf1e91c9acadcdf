// The flat filler.
//
// Edge x is 22.10 (x x 1024), stepped per row by trunc(65536 / dy) x dx >> 6; edge depth is
// z x 256, stepped by trunc(65536 / dy) x dz >> 8 (the flat policy of the triangle walk).

#include "raster/flat_filler.h"

#include "raster/span_clip.h"
#include "raster/triangle_walk.h"

namespace varnel::raster {

namespace {

// One side of the walk, or the per-row steps of one edge: x in 22.10, depth x 256.
struct FlatEdge {
  std::int32_t x = 0;
  std::int32_t z = 0;
};

// A span end: x as an integer, depth x 256.
struct FlatEnd {
  int x = 0;
  std::int32_t z = 0;
};

struct FlatPolicy {
  using Vertex = std::int16_t;  // the integer depth
  using Edge = FlatEdge;
  using Side = FlatEdge;
  using End = FlatEnd;

  static Edge EdgeOf(PackedPoint a, Vertex za, PackedPoint b, Vertex zb) {
    const std::int32_t dy = b.y - a.y;
    if (dy == 0) return {};
    const std::int32_t r = edge::Reciprocal16(dy);
    return {fixed::MulShiftFloor(r, b.x - a.x, 6), fixed::MulShiftFloor(r, zb - za, 8)};
  }
  // k < dy, so k steps stay within the edge's own differences.
  static Side Start(const Edge& e, PackedPoint p, Vertex z, std::int32_t k) {
    return {p.x * 1024 + k * e.x, z * 256 + k * e.z};
  }
  static void Step(Side& s, const Edge& e) {
    s.x += e.x;
    s.z += e.z;
  }
  static End EndOf(const Side& s) { return {s.x >> fixed::kEdge22_10, s.z}; }
};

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
  SpanColumns columns;
  if (!OrderAndClip(x_a, z_a, x_b, z_b, canvas.width, columns)) return;
  // |z_b - z_a| < 2^24 and the skip is below the length, so k dz stays below 2^24 as well.
  const std::int32_t dz = fixed::DivTruncFast(z_b - z_a, columns.Length());
  if (const int k = columns.Skip(); k != 0) z_a += k * dz;
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width);
  SpanPixels(canvas.color + row, canvas.depth + row, columns.Begin(), columns.End(), z_a, dz, colour);
}

}  // namespace

void FlatSpan(const IntCanvas& canvas, int y, int x_a, std::int32_t z_a, int x_b, std::int32_t z_b,
              std::uint32_t colour) {
  SpanStep(canvas, y, x_a, z_a, x_b, z_b, colour);
}

void FlatFiller(const PackedPoint (&points)[3], std::uint32_t colour, const std::int16_t (&z)[3], int y_min, int y_max,
                const IntCanvas& canvas) {
  WalkTriangle<FlatPolicy>(points, z, ClipRows(y_min, y_max, canvas.height),
                           [&](int y, FlatEnd a, FlatEnd b) { SpanStep(canvas, y, a.x, a.z, b.x, b.z, colour); });
}

}  // namespace varnel::raster
