// The FurSpan written once over a lane type F (lanes_scalar.h or lanes_sse41.h, included first);
// fur_span.cpp and fur_span_sse41.cpp instantiate it. Internal linkage, as the lane types.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/fur_span.h"
#include "pixel/shading_kernels.h"

namespace varnel::pixel {
namespace {

// A fur coordinate held to 0..512 (not a number gives 0) and rounded down.
inline std::size_t FurTexelCoordinate(float c) {
  c = c > 0.0f ? c : 0.0f;
  c = c < 512.0f ? c : 512.0f;
  return static_cast<std::size_t>(c);
}

template <class F>
void DrawFurSpan(const FurSpanRow& row) {
  const FurTarget& t = *row.target;
  const raster::RasterRegion r = t.region;
  const LoadedLights<F> lights(t.lights);
  const std::size_t width = static_cast<std::size_t>(t.width);
  const std::size_t row_start = static_cast<std::size_t>(row.y) * width;
  // The strand window, in 64 bits: a point's offset is small for a unit normal, but an
  // interpolated normal of length 0 gives offsets that are not numbers (INT32_MIN).
  const std::int64_t x_low = r.x_min + kStrandMargin, x_high = r.x_max - kStrandMargin;
  const std::int64_t y_low = r.y_min + kStrandMargin, y_high = r.y_max - kStrandMargin;
  StepRow<F>(r, row.y, row.x_a, &row.a, row.x_b, &row.b, [&](int x, F normal, float u, float v, float z) {
    const std::size_t p = row_start + static_cast<std::size_t>(x);
    if (!(z < t.depth[p])) return;
    t.depth[p] = z;
    const Facing<F> f = FacingOf(lights, normal);
    const F acc = Brightest(f.d, Pow8(f.d), [&](int i, F d, F d8) {
      return AtMost(255.0f, d * lights.diffuse[i] + d8 * lights.specular[i]);
    });
    t.color[p] = PackRounded(acc);
    const std::size_t texel = FurTexelCoordinate(v) + mesh::kTextureSize * FurTexelCoordinate(u);
    const float nx = X(f.n), ny = Y(f.n), nz = Z(f.n);
    for (int k = 1; k <= kStrandPoints; ++k) {
      const std::uint32_t b = t.layers[static_cast<std::size_t>(k - 1) * kFurLayerBytes + texel];
      if (b == 0) continue;
      const float out = kStrandStep * static_cast<float>(k);
      const std::int64_t px = x + std::int64_t{F::RoundToInt(out * nx)};
      const std::int64_t py = row.y + std::int64_t{F::RoundToInt(out * ny)};
      if (!(x_low < px && px <= x_high && y_low < py && py <= y_high)) continue;
      const float zz = z + out * nz;
      const std::size_t q = static_cast<std::size_t>(py) * width + static_cast<std::size_t>(px);
      if (zz < t.depth[q]) {
        t.depth[q] = zz;
        t.color[q] = b * kStrandColourScale;
      }
    }
  });
}

}  // namespace
}  // namespace varnel::pixel
