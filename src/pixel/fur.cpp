// Fur rendering: the FurLayers, and the FurWalker that hands each row of a face to the FurSpan.

#include "pixel/fur.h"

#include <algorithm>
#include <cassert>

#include "pixel/pixel_spans.h"
#include "platform/cpu.h"
#include "raster/float_depth_walk.h"
#include "raster/triangle_walk.h"

namespace varnel::pixel {

namespace {

inline constexpr std::uint16_t kFurSeed = 0x83A4;

// One edge of the fur walk: x in 22.10 stepped by (dx x 1024) / dy truncated toward zero, the
// depth, normal and fur coordinates by (end - start) / dy; an edge of no rows keeps steps of 0.
// A side at k rows down its edge is the start plus k steps (for x the very sum of k steps).
struct FurEdge {
  std::int32_t x = 0, x_step = 0;
  PixelEnd start, step;
};

struct FurPolicy {
  using Vertex = PixelEnd;
  using Edge = FurEdge;
  using Side = raster::walk::RowOf<FurEdge>;
  using End = PixelSpanEnd;

  static Edge EdgeOf(raster::PackedPoint pa, const PixelEnd& a, raster::PackedPoint pb, const PixelEnd& b) {
    FurEdge e;
    e.x = pa.x * 1024;
    e.start = a;
    e.start.normal.w = 0.0f;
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
  static Side Start(const Edge& e, raster::PackedPoint, const Vertex&, std::int32_t k) { return {e, k}; }
  static void Step(Side& s, const Edge&) { ++s.k; }
  static End EndOf(const Side& s) {
    const FurEdge& e = s.edge;
    const float f = static_cast<float>(s.k);
    return {static_cast<std::int32_t>(e.x + std::int64_t{s.k} * e.x_step) >> raster::fixed::kEdge22_10,
            {{e.start.normal.x + f * e.step.normal.x, e.start.normal.y + f * e.step.normal.y,
              e.start.normal.z + f * e.step.normal.z, 0.0f},
             e.start.u + f * e.step.u,
             e.start.v + f * e.step.v,
             e.start.z + f * e.step.z}};
  }
};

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
  // Chosen once: the processor does not change under a running program.
  static const auto span = platform::HasSse42() ? FurSpan : scalar::FurSpan;
  FurSpanRow row;
  row.target = &target;
  raster::WalkTriangle<FurPolicy>(points, ends, {target.region.y_min, target.region.y_max},
                                  [&](int y, const PixelSpanEnd& a, const PixelSpanEnd& b) {
                                    row.y = y;
                                    row.x_a = a.x;
                                    row.a = a.end;
                                    row.x_b = b.x;
                                    row.b = b.end;
                                    span(row);
                                  });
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
