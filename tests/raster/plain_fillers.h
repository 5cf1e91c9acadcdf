// Test support: the flat, Gouraud and float-depth flat fillers written straight from their rules,
// pixel by pixel, with plain divisions and every row of the triangle walked from the top vertex
// (the span step rejects the rows outside the region). The product fillers must give the same
// bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "raster/gouraud_filler.h"
#include "raster/raster_types.h"

namespace varnel::test::plain {

using raster::FloatCanvas;
using raster::GouraudLanes;
using raster::IntCanvas;
using raster::PackedPoint;

// The product is formed in 64 bits, so it cannot overflow before the shift. The right shift rounds
// down, also for negative values: -327 >> 7 gives -3, where a division by 128 would give -2.
inline std::int32_t MulShift(std::int64_t a, std::int64_t b, int shift) {
  return static_cast<std::int32_t>((a * b) >> shift);
}

// Sorts the three vertices by y as the fillers do, carrying an attribute along.
template <class T>
void Sort(PackedPoint (&p)[3], T (&a)[3]) {
  for (;;) {
    // The comparison is strict, so vertices on the same row keep their given order.
    if (p[0].y > p[1].y) {
      std::swap(p[0], p[1]);
      std::swap(a[0], a[1]);
    }
    if (p[1].y > p[2].y) {
      std::swap(p[1], p[2]);
      std::swap(a[1], a[2]);
      // The vertex just moved to the middle may lie above the first, so the first pair is checked
      // again: y 3, 2, 1 becomes 2, 1, 3 in the first pass and 1, 2, 3 in the second.
      continue;
    }
    return;
  }
}

// ---- Flat: edges in 22.10, r = trunc(65536 / dy), depth x 256.

inline void FlatSpan(const IntCanvas& c, int y, int y_min, int y_max, int x_a, std::int32_t z_a, int x_b,
                     std::int32_t z_b, std::uint32_t colour) {
  if (y < y_min || y >= y_max) return;
  if (x_a == x_b) return;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(z_a, z_b);
  }
  if (x_a >= c.width || x_b <= 0) return;
  // Taken before any clipping, so the slope is that of the whole span. The ends are ordered and
  // differ here, so the divisor is positive; the quotient truncates toward zero.
  const std::int32_t dz = (z_b - z_a) / (x_b - x_a);
  if (x_a < 0) {
    // Moves the depth to column 0: from x_a = -3 with dz = 256 it grows by 768.
    z_a += -x_a * dz;
    x_a = 0;
  }
  if (x_b > c.width) x_b = c.width;
  for (int x = x_a; x < x_b; ++x) {
    const std::int32_t z = z_a + (x - x_a) * dz;
    std::int32_t& d = c.depth[static_cast<std::size_t>(y) * c.width + x];
    if (z < d) {
      c.color[static_cast<std::size_t>(y) * c.width + x] = colour;
      d = z;
    }
  }
}

// Side a follows the long edge from top to bottom vertex, side b the upper and then the lower
// edge. Both step on every row, also on rows the span rejects, so a band gets the same side values
// as the whole triangle. The bottom vertex's row is not drawn.
inline void FlatFiller(const PackedPoint (&points)[3], std::uint32_t colour, const std::int16_t (&depth)[3], int y_min,
                       int y_max, const IntCanvas& c) {
  PackedPoint p[3] = {points[0], points[1], points[2]};
  std::int32_t z[3] = {depth[0], depth[1], depth[2]};
  Sort(p, z);
  // The limits are clamped to the canvas because the span's row test is all that keeps its plane
  // index inside the rows.
  y_min = std::max(y_min, 0);
  y_max = std::min(y_max, c.height);
  struct Step {
    std::int32_t x = 0, z = 0;
  };
  auto steps = [&](int a, int b) {
    const std::int32_t dy = p[b].y - p[a].y;
    // A level edge spans no rows, so its zero step is never used to reach another row; returning
    // here avoids the division by zero.
    if (dy == 0) return Step{};
    const std::int32_t r = 65536 / dy;
    // r has 16 fraction bits; shifting by 6 leaves 10 for x, by 8 leaves 8 for depth. For dy = 7
    // and a difference of 2, r = 9362 and the product 18724 gives an x step of 292 and a depth
    // step of 73.
    return Step{MulShift(r, p[b].x - p[a].x, 6), MulShift(r, z[b] - z[a], 8)};
  };
  const Step long_edge = steps(0, 2), upper = steps(0, 1), lower = steps(1, 2);
  std::int32_t a_x = p[0].x * 1024, a_z = z[0] * 256, b_x = a_x, b_z = a_z;
  int y = p[0].y;
  for (; y < p[1].y; ++y) {
    FlatSpan(c, y, y_min, y_max, a_x >> 10, a_z, b_x >> 10, b_z, colour);
    a_x += long_edge.x;
    a_z += long_edge.z;
    b_x += upper.x;
    b_z += upper.z;
  }
  // Side b restarts exactly at the middle vertex, which drops the error its truncated steps
  // gathered. With a level top the first loop runs no rows, and this is what moves b off the first
  // vertex.
  b_x = p[1].x * 1024;
  b_z = z[1] * 256;
  for (; y < p[2].y; ++y) {
    FlatSpan(c, y, y_min, y_max, a_x >> 10, a_z, b_x >> 10, b_z, colour);
    a_x += long_edge.x;
    a_z += long_edge.z;
    b_x += lower.x;
    b_z += lower.z;
  }
}

// ---- Gouraud: edges in 24.8, r = trunc(32768 / dy), lanes x 256.

struct Side {
  // Holds both an edge's 24.8 values or steps and a span's end, where x and c are whole numbers
  // and z still has 8 fraction bits. c is in the order blue, green, red.
  std::int32_t x = 0, z = 0, c[3] = {0, 0, 0};
};

inline std::uint32_t Clamp255(std::int32_t v) { return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

inline void GouraudSpan(const IntCanvas& c, int y, int y_min, int y_max, Side a, Side b) {
  if (y < y_min || y >= y_max) return;
  if (a.x == b.x) return;
  if (a.x > b.x) std::swap(a, b);
  if (a.x >= c.width || b.x <= 0) return;
  const std::int32_t r = 32768 / (b.x - a.x);
  const std::int32_t dz = MulShift(b.z - a.z, r, 15);
  std::int32_t dc[3];
  // The lanes are whole numbers here, so a shift of 7 leaves 8 fraction bits, while dz shifts by
  // all 15 because z already has its 8. A lane going from 0 to 90 over 3 pixels gives r = 10922
  // and dc = 7679, so the second pixel gets 29, not 30.
  for (int k = 0; k < 3; ++k) dc[k] = MulShift(b.c[k] - a.c[k], r, 7);
  if (a.x <= 0) {
    const std::int64_t k = -a.x;
    a.z += static_cast<std::int32_t>(k * dz);
    // The lane moves by whole units only; the fraction is lost at the clip. With k = 3 and dc =
    // 100 it grows by 1, and the accumulator starts 256 higher rather than 300.
    for (int i = 0; i < 3; ++i) a.c[i] += static_cast<std::int32_t>((k * dc[i]) >> 8);
    a.x = 0;
  }
  const int x_end = std::min(b.x, c.width);
  std::int32_t z = a.z, acc[3] = {a.c[0] * 256, a.c[1] * 256, a.c[2] * 256};
  for (int x = a.x; x < x_end; ++x) {
    std::int32_t& d = c.depth[static_cast<std::size_t>(y) * c.width + x];
    if (z < d) {
      d = z;
      c.color[static_cast<std::size_t>(y) * c.width + x] =
          Clamp255(acc[0] >> 8) | Clamp255(acc[1] >> 8) << 8 | Clamp255(acc[2] >> 8) << 16;
    }
    // Depth and lanes step on hidden pixels too, so the next visible pixel has the values of its
    // own column.
    z += dz;
    for (int i = 0; i < 3; ++i) acc[i] += dc[i];
  }
}

inline void GouraudFiller(const PackedPoint (&points)[3], const GouraudLanes (&lanes)[3], int y_min, int y_max,
                          const IntCanvas& c) {
  PackedPoint p[3] = {points[0], points[1], points[2]};
  GouraudLanes l[3] = {lanes[0], lanes[1], lanes[2]};
  Sort(p, l);
  y_min = std::max(y_min, 0);
  y_max = std::min(y_max, c.height);
  auto start = [&](int v) {
    return Side{p[v].x * 256, l[v].depth * 256, {l[v].blue * 256, l[v].green * 256, l[v].red * 256}};
  };
  auto steps = [&](int a, int b) {
    Side s;
    const std::int32_t dy = p[b].y - p[a].y;
    if (dy == 0) return s;
    // r has 15 fraction bits, so the shifts by 7 below turn whole differences into 24.8 steps.
    const std::int32_t r = 32768 / dy;
    s.x = MulShift(r, p[b].x - p[a].x, 7);
    s.z = MulShift(r, l[b].depth - l[a].depth, 7);
    s.c[0] = MulShift(r, l[b].blue - l[a].blue, 7);
    s.c[1] = MulShift(r, l[b].green - l[a].green, 7);
    s.c[2] = MulShift(r, l[b].red - l[a].red, 7);
    return s;
  };
  auto advance = [](Side& e, const Side& s) {
    e.x += s.x;
    e.z += s.z;
    for (int i = 0; i < 3; ++i) e.c[i] += s.c[i];
  };
  // At the span: x and the colour lanes lose their 8 fraction bits, depth keeps them.
  auto end = [](const Side& e) { return Side{e.x >> 8, e.z, {e.c[0] >> 8, e.c[1] >> 8, e.c[2] >> 8}}; };
  const Side long_edge = steps(0, 2), upper = steps(0, 1), lower = steps(1, 2);
  Side a = start(0), b = start(0);
  int y = p[0].y;
  for (; y < p[1].y; ++y) {
    GouraudSpan(c, y, y_min, y_max, end(a), end(b));
    advance(a, long_edge);
    advance(b, upper);
  }
  b = start(1);
  for (; y < p[2].y; ++y) {
    GouraudSpan(c, y, y_min, y_max, end(a), end(b));
    advance(a, long_edge);
    advance(b, lower);
  }
}

// ---- Float-depth flat: x step round(dx 1024 / dy) (nearest, ties to even), depth step
// dz x (1 / dy) as a float; the sides at row y are the start plus (y - y_start) steps.

inline std::int32_t RoundEven(double v) {
  // The cast drops the fraction toward zero, so f carries the sign of v. Halves move away from
  // zero only when i is odd: 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4.
  const double f = v - static_cast<double>(static_cast<std::int64_t>(v));  // fraction toward zero
  std::int64_t i = static_cast<std::int64_t>(v);
  if (f > 0.5 || (f == 0.5 && (i & 1))) ++i;
  if (f < -0.5 || (f == -0.5 && (i & 1))) --i;
  return static_cast<std::int32_t>(i);
}

inline void FloatFlatSpan(const FloatCanvas& c, int y, int y_min, int y_max, int x_a, float z_a, int x_b, float z_b,
                          std::uint32_t colour) {
  if (y < y_min || y >= y_max) return;
  if (x_a == x_b) return;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(z_a, z_b);
  }
  if (x_a >= c.width || x_b <= 0) return;
  // Multiplying by the rounded reciprocal can differ in the last bit from dividing directly, which
  // matters where bytes are compared.
  const float dz = (z_b - z_a) * (1.0f / static_cast<float>(x_b - x_a));
  if (x_a < 0) {
    z_a += static_cast<float>(-x_a) * dz;
    x_a = 0;
  }
  if (x_b > c.width) x_b = c.width;
  float z = z_a;
  // Depth is summed pixel by pixel, rounding at each addition; z_a plus a multiple of dz could
  // give other low bits.
  for (int x = x_a; x < x_b; ++x, z += dz) {
    float& d = c.depth[static_cast<std::size_t>(y) * c.width + x];
    if (z < d) {
      d = z;
      c.color[static_cast<std::size_t>(y) * c.width + x] = colour;
    }
  }
}

inline void FloatFlatFiller(const PackedPoint (&points)[3], const float (&depth)[3], std::uint32_t colour, int y_min,
                            int y_max, const FloatCanvas& c) {
  PackedPoint p[3] = {points[0], points[1], points[2]};
  float z[3] = {depth[0], depth[1], depth[2]};
  Sort(p, z);
  y_min = std::max(y_min, 0);
  y_max = std::min(y_max, c.height);
  struct Edge {
    std::int32_t x = 0, x_step = 0;
    float z = 0, z_step = 0;
    std::int32_t X(int k) const { return static_cast<std::int32_t>(x + static_cast<std::int64_t>(k) * x_step); }
    // Computed from the edge's start for each row, so rounding errors do not build up down the
    // edge as they would in a running sum.
    float Z(int k) const { return z + static_cast<float>(k) * z_step; }
  };
  auto edge = [&](int a, int b) {
    Edge e{p[a].x * 1024, 0, z[a], 0};
    const std::int32_t dy = p[b].y - p[a].y;
    if (dy == 0) return e;
    // Rounds to nearest where FlatFiller truncates: dx = 2 over dy = 7 is 292.57, giving 293 here
    // and 292 there.
    e.x_step = RoundEven(static_cast<double>(p[b].x - p[a].x) * 1024.0 / dy);
    e.z_step = (z[b] - z[a]) * (1.0f / static_cast<float>(dy));
    return e;
  };
  const Edge long_edge = edge(0, 2), upper = edge(0, 1), lower = edge(1, 2);
  for (int y = p[0].y; y < p[1].y; ++y) {
    const int k = y - p[0].y;
    FloatFlatSpan(c, y, y_min, y_max, long_edge.X(k) >> 10, long_edge.Z(k), upper.X(k) >> 10, upper.Z(k), colour);
  }
  for (int y = p[1].y; y < p[2].y; ++y) {
    // Each edge counts rows from its own start: with vertices on rows 0, 4 and 10, row 6 is step 6
    // of the long edge and step 2 of the lower one.
    const int k = y - p[0].y, k1 = y - p[1].y;
    FloatFlatSpan(c, y, y_min, y_max, long_edge.X(k) >> 10, long_edge.Z(k), lower.X(k1) >> 10, lower.Z(k1), colour);
  }
}

}  // namespace varnel::test::plain
