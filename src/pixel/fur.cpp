// Fur rendering: the FurLayers, and the FurWalker that hands each row of a face to the FurSpan.

#include "pixel/fur.h"

#include <algorithm>
#include <cassert>

#include "platform/cpu.h"

namespace varnel::pixel {

namespace {

inline constexpr std::uint16_t kFurSeed = 0x83A4;

// One edge of the fur walk: x in 22.10 stepped by (dx x 1024) / dy truncated toward zero, the
// depth, normal and fur coordinates by (end - start) / dy; an edge of no rows keeps steps of 0.
// Side values at k rows below the start: the start plus k steps.
struct FurEdge {
  std::int32_t x = 0, x_step = 0;
  PixelEnd start, step;

  std::int32_t XAt(int k) const { return static_cast<std::int32_t>(x + std::int64_t{k} * x_step); }
  PixelEnd At(int k) const {
    const float f = static_cast<float>(k);
    return {{start.normal.x + f * step.normal.x, start.normal.y + f * step.normal.y, start.normal.z + f * step.normal.z,
             0.0f},
            start.u + f * step.u,
            start.v + f * step.v,
            start.z + f * step.z};
  }
};

FurEdge FurEdgeOf(raster::PackedPoint pa, const PixelEnd& a, raster::PackedPoint pb, const PixelEnd& b) {
  FurEdge e;
  e.x = pa.x * 1024;
  e.start = a;
  const int dy = pb.y - pa.y;
  if (dy == 0) return e;
  // |dx| < 2^16, so dx x 1024 fits 32 bits.
  e.x_step = (pb.x - pa.x) * 1024 / dy;
  const float r = 1.0f / static_cast<float>(dy);
  e.step = {{(b.normal.x - a.normal.x) * r, (b.normal.y - a.normal.y) * r, (b.normal.z - a.normal.z) * r, 0.0f},
            (b.u - a.u) * r,
            (b.v - a.v) * r,
            (b.z - a.z) * r};
  return e;
}

float FurCoordinate(std::int16_t c) { return std::clamp(static_cast<float>(c), 0.0f, 512.0f); }

}  // namespace

void MakeFurLayers(std::span<std::uint8_t> layers, Rng16& rng) {
  assert(layers.size() >= kFurLayerCount * kFurLayerBytes);
  for (int layer = 0; layer < kFurLayerCount; ++layer) {
    rng.state = kFurSeed;
    std::uint8_t* out = layers.data() + static_cast<std::size_t>(layer) * kFurLayerBytes;
    for (std::size_t i = 0; i < kFurLayerBytes; ++i) out[i] = static_cast<std::uint8_t>(rng(0, layer - 4));
  }
}

void FurWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], const FurTarget& target) {
  const int row_begin = target.region.y_min, row_end = target.region.y_max;
  const raster::VertexOrder order = raster::SortByY(points);
  const int i0 = order.index[0], i1 = order.index[1], i2 = order.index[2];
  const raster::PackedPoint p0 = points[i0], p1 = points[i1], p2 = points[i2];
  const int top = std::max<int>(p0.y, row_begin), bottom = std::min<int>(p2.y, row_end);
  if (top >= bottom) return;
  const FurEdge long_edge = FurEdgeOf(p0, ends[i0], p2, ends[i2]);
  const FurEdge upper = FurEdgeOf(p0, ends[i0], p1, ends[i1]);
  const FurEdge lower = FurEdgeOf(p1, ends[i1], p2, ends[i2]);
  // Chosen once: the processor does not change under a running program.
  static const auto span = platform::HasSse42() ? FurSpan : scalar::FurSpan;
  FurSpanRow row;
  row.target = &target;
  for (int y = top; y < bottom; ++y) {
    const int k = y - p0.y;
    const bool upper_half = y < p1.y;
    const FurEdge& b = upper_half ? upper : lower;
    const int kb = upper_half ? k : y - p1.y;
    row.y = y;
    row.x_a = long_edge.XAt(k) >> 10;
    row.x_b = b.XAt(kb) >> 10;
    row.a = long_edge.At(k);
    row.b = b.At(kb);
    span(row);
  }
}

void DrawFurFace(const raster::RasterScene& scene, const raster::PreparedFace& face) {
  if (scene.fur_layers == nullptr || scene.lights == nullptr) return;
  const FurTarget target{face.region,      scene.width,
                         scene.color,      static_cast<float*>(scene.depth),
                         scene.fur_layers, scene.lights->table.data()};
  PixelEnd ends[3];
  for (int k = 0; k < 3; ++k) {
    const Vec3& n = face.normals[k];
    ends[k] = {
        {n.x, n.y, n.z, 0.0f}, FurCoordinate(face.texture[k].u), FurCoordinate(face.texture[k].v), face.float_depth[k]};
  }
  FurWalker(face.points, ends, target);
}

}  // namespace varnel::pixel
