// What the pixel spans and the fur span share, written once over a lane type F (lanes_scalar.h
// or lanes_sse41.h, included first): the row frame (order, clip to the region, per-pixel steps),
// the three lights loaded into lanes, the unit normal, the powers of d and the lane-wise maximum
// over the lights. Internal linkage, as the lane types.
#pragma once

#include <cstdint>

#include "pixel/pixel_spans.h"
#include "procedural/images.h"

namespace varnel::pixel {
namespace {

template <class F>
struct LoadedLights {
  F direction[3], diffuse[3], ambient[3], specular[3];

  explicit LoadedLights(const PixelLight* lights) {
    for (int i = 0; i < 3; ++i) {
      direction[i] = F::Load(lights[i].direction);
      diffuse[i] = F::Load(lights[i].diffuse);
      ambient[i] = F::Load(lights[i].ambient);
      specular[i] = F::Load(lights[i].specular);
    }
  }
};

// N scaled to unit length by the exact square root and division (a zero normal gives lanes that
// are not numbers, and so no light).
template <class F>
inline F Normalised(F n) {
  return n * (F::Splat(1.0f) / Sqrt(Dot3(n, n)));
}

// d^8 and d^16 by three and four squarings: never negative.
template <class F>
inline F Pow8(F d) {
  const F d2 = d * d;
  const F d4 = d2 * d2;
  return d4 * d4;
}
template <class F>
inline F Pow16(F d) {
  const F d8 = Pow8(d);
  return d8 * d8;
}
// max(d, 0); not a number gives 0.
template <class F>
inline F Positive(F d) {
  return Max(d, F::Zero());
}
// min(limit, c); a lane of c that is not a number stays so, and Brightest then drops it.
template <class F>
inline F AtMost(float limit, F c) {
  return Min(F::Splat(limit), c);
}

// The lane-wise maximum of light(i, d_i) over the three lights, from 0, with d_i = L_i . n in
// every lane; a lane where light(i, d_i) is not a number keeps what the other lights gave.
template <class F, class Light>
inline F Brightest(const LoadedLights<F>& lights, F n, Light&& light) {
  F acc = F::Zero();
  for (int i = 0; i < 3; ++i) acc = Max(light(i, Dot3(lights.direction[i], n)), acc);
  return acc;
}

// The common frame of a span row on row y with ends a and b in either order: nothing unless
// y_min <= y < y_max and x_a != x_b; the ends ordered; nothing if x_a >= x_max or x_b <= x_min;
// steps (b - a) / (x_b - x_a) of the normal, u, v and z; a left end before x_min advanced by the
// clipped steps, the right end held at x_max. Then pixel(x, n, u, v, z) for x_a <= x < x_b, the
// attributes growing by one step per column.
template <class F, class Pixel>
inline void StepRow(const raster::RasterRegion& r, int y, int x_a, const PixelEnd* a, int x_b, const PixelEnd* b,
                    Pixel&& pixel) {
  if (y < r.y_min || y >= r.y_max) return;
  if (x_a == x_b) return;
  if (x_a > x_b) {
    const int x = x_a;
    x_a = x_b;
    x_b = x;
    const PixelEnd* e = a;
    a = b;
    b = e;
  }
  if (x_a >= r.x_max || x_b <= r.x_min) return;
  const float step = 1.0f / static_cast<float>(x_b - x_a);
  F n = F::Load(a->normal);
  const F dn = (F::Load(b->normal) - n) * F::Splat(step);
  float u = a->u, v = a->v, z = a->z;
  const float du = (b->u - u) * step, dv = (b->v - v) * step, dz = (b->z - z) * step;
  if (x_a < r.x_min) {
    const float k = static_cast<float>(r.x_min - x_a);
    n = n + dn * F::Splat(k);
    u += du * k;
    v += dv * k;
    z += dz * k;
    x_a = r.x_min;
  }
  if (x_b > r.x_max) x_b = r.x_max;
  for (int x = x_a; x < x_b; ++x) {
    pixel(x, n, u, v, z);
    n = n + dn;
    u += du;
    v += dv;
    z += dz;
  }
}

}  // namespace
}  // namespace varnel::pixel
