// What the pixel spans and the fur span share, written once over a lane type F (lanes_scalar.h
// or lanes_sse41.h): the row frame (order, clip to the region, per-pixel steps), the three lights
// loaded into lanes, the unit normal and the d of each light, the powers of d and the lane-wise
// maximum over the lights. Internal linkage, as the lane types.
#pragma once

#include <cstdint>

#include "pixel/pixel_spans.h"
#include "procedural/images.h"
#include "raster/span_clip.h"

namespace varnel::pixel {
namespace {

// The three lights in lanes: the directions transposed (lane i of x, y, z holds light i's, lane
// 3 is 0), so that one pass of multiplications gives d for all three; the colour vectors as they
// are (lanes blue, green, red, fourth).
template <class F>
struct LoadedLights {
  F x, y, z;
  F diffuse[3], ambient[3], specular[3];

  explicit LoadedLights(const procedural::PixelLight* lights) {
    x = F::Set(lights[0].direction.x, lights[1].direction.x, lights[2].direction.x, 0.0f);
    y = F::Set(lights[0].direction.y, lights[1].direction.y, lights[2].direction.y, 0.0f);
    z = F::Set(lights[0].direction.z, lights[1].direction.z, lights[2].direction.z, 0.0f);
    for (int i = 0; i < 3; ++i) {
      diffuse[i] = F::Load(lights[i].diffuse);
      ambient[i] = F::Load(lights[i].ambient);
      specular[i] = F::Load(lights[i].specular);
    }
  }
};

// A normal N at unit length, n = N / |N| (the exact square root and division), and d_i = L_i . n
// for the three lights in lanes 0..2, taken as (L_i . N) / |N|. A zero normal gives lanes that are
// not numbers, and so no light.
template <class F>
struct Facing {
  F n;
  F d;
};
template <class F>
inline Facing<F> FacingOf(const LoadedLights<F>& l, F normal) {
  const F nx = Broadcast<0>(normal), ny = Broadcast<1>(normal), nz = Broadcast<2>(normal);
  const F inverse = F::Splat(1.0f) / Sqrt((nx * nx + ny * ny) + nz * nz);
  return {normal * inverse, ((l.x * nx + l.y * ny) + l.z * nz) * inverse};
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

// The lane-wise maximum of light(i, d_i, p_i) over the three lights, from 0, where d and p hold
// one value per light in lanes 0..2 (p: the power of d the model needs, made for all three at
// once) and light gets them in every lane; a lane where light gives no number keeps what the
// other lights gave.
template <class F, class Light>
inline F Brightest(F d, F p, Light&& light) {
  F acc = Max(light(0, Broadcast<0>(d), Broadcast<0>(p)), F::Zero());
  acc = Max(light(1, Broadcast<1>(d), Broadcast<1>(p)), acc);
  return Max(light(2, Broadcast<2>(d), Broadcast<2>(p)), acc);
}

// One end of a span as the order-and-clip step moves it: a type of this file's own, so that the
// step's instances are each translation unit's (the SSE4.1 one among them) and never shared.
struct EndRef {
  const PixelEnd* end;
};

// The common frame of a span row on row y with ends a and b in either order: nothing unless
// y_min <= y < y_max; the shared order-and-clip step to the region's columns (nothing for an
// empty span or one wholly outside them); steps (b - a) / (x_b - x_a) of the normal, u, v and z;
// a left end before x_min advanced by the clipped steps, the right end held at x_max. Then
// pixel(x, n, u, v, z) for each column drawn, the attributes growing by one step per column.
template <class F, class Pixel>
inline void StepRow(const raster::RasterRegion& r, int y, int x_a, const PixelEnd* a, int x_b, const PixelEnd* b,
                    Pixel&& pixel) {
  if (y < r.y_min || y >= r.y_max) return;
  EndRef ea{a}, eb{b};
  raster::RegionColumns columns;
  if (!raster::OrderAndClipToRegion(x_a, ea, x_b, eb, r.x_min, r.x_max, columns)) return;
  a = ea.end;
  b = eb.end;
  const float step = 1.0f / static_cast<float>(columns.Length());
  F n = F::Load(a->normal);
  const F dn = (F::Load(b->normal) - n) * F::Splat(step);
  float u = a->u, v = a->v, z = a->z;
  const float du = (b->u - u) * step, dv = (b->v - v) * step, dz = (b->z - z) * step;
  if (columns.Skip() > 0) {
    const float k = static_cast<float>(columns.Skip());
    n = n + dn * F::Splat(k);
    u += du * k;
    v += dv * k;
    z += dz * k;
  }
  const int end = columns.End();
  for (int x = columns.Begin(); x < end; ++x) {
    pixel(x, n, u, v, z);
    n = n + dn;
    u += du;
    v += dv;
    z += dz;
  }
}

}  // namespace
}  // namespace varnel::pixel
