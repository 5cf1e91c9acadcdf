// The order-and-clip step every span begins with: the two ends put in order, empty and
// off-canvas spans rejected, the columns clipped to 0 <= x < width.
#pragma once

#include <utility>

namespace varnel::raster {

// One span after ordering: its ends x_a < x_b, unclipped, and the canvas width. The clipped
// columns are derived where the span needs them, so that a span pays only for what it uses.
struct SpanColumns {
  int x_a = 0, x_b = 0;  // ordered ends; x_a < width and x_b > 0
  int width = 0;

  // x_b - x_a (> 0): the divisor of the per-pixel steps.
  int Length() const { return x_b - x_a; }
  // The columns cut on the left, -x_a when x_a < 0, else 0: how many steps side A must advance.
  int Skip() const { return x_a < 0 ? -x_a : 0; }
  // The first column drawn, x_a + Skip(), and one past the last, min(x_b, width).
  int Begin() const { return x_a + Skip(); }
  int End() const { return x_b < width ? x_b : width; }
};

// Orders the ends so that x_a < x_b, swapping their attributes with them. False, and nothing
// to draw, when x_a = x_b or the span lies wholly off the canvas (x_a >= width or x_b <= 0);
// then the attributes may be swapped. The caller forms its per-pixel steps from the ordered ends
// and Length(), each in its own arithmetic, advances side A by Skip() steps, and draws the
// columns Begin() .. End() - 1.
template <class Attributes>
[[nodiscard]] inline bool OrderAndClip(int x_a, Attributes& a, int x_b, Attributes& b, int width,
                                       SpanColumns& columns) {
  if (x_a == x_b) return false;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(a, b);
  }
  if (x_a >= width || x_b <= 0) return false;
  columns = {x_a, x_b, width};
  return true;
}

// The same step for a span clipped to the columns lo <= x < hi of a worker's region instead of
// the whole canvas (the quadrant and per-pixel spans).
struct RegionColumns {
  int x_a = 0, x_b = 0;  // ordered ends; x_a < hi and x_b > lo
  int lo = 0, hi = 0;

  int Length() const { return x_b - x_a; }
  int Skip() const { return x_a < lo ? lo - x_a : 0; }
  int Begin() const { return x_a + Skip(); }
  int End() const { return x_b < hi ? x_b : hi; }
};

template <class Attributes>
[[nodiscard]] inline bool OrderAndClipToRegion(int x_a, Attributes& a, int x_b, Attributes& b, int lo, int hi,
                                               RegionColumns& columns) {
  if (x_a == x_b) return false;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(a, b);
  }
  if (x_a >= hi || x_b <= lo) return false;
  columns = {x_a, x_b, lo, hi};
  return true;
}

}  // namespace varnel::raster
