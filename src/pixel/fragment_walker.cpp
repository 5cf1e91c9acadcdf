// The FragmentWalker: the pre-pass's walk with an insertion into each pixel's fragment list.

#include "pixel/fragment_walker.h"

#include <algorithm>
#include <cstddef>

#include "raster/float_depth_walker.h"

namespace varnel::pixel {

namespace {

// z placed before the first of the n slots holding more; the last slot's value drops out.
inline void InsertFragment(float* list, int n, float z) {
  int k = 0;
  while (k < n && !(z < list[k])) ++k;
  if (k == n) return;
  // Lists are short (a few surfaces deep): moving the values one by one beats a call to memmove.
  for (int j = n - 1; j > k; --j) list[j] = list[j - 1];
  list[k] = z;
}

void InsertRow(const FragmentTarget& t, int y, int x_a, float z_a, int x_b, float z_b) {
  const raster::RasterRegion& r = t.region;
  if (y < r.y_min || y >= r.y_max || x_a == x_b) return;
  if (x_a > x_b) {
    std::swap(x_a, x_b);
    std::swap(z_a, z_b);
  }
  if (x_a >= r.x_max || x_b <= r.x_min) return;
  const float dz = (z_b - z_a) / static_cast<float>(x_b - x_a);
  float z = z_a;
  if (x_a < r.x_min) {
    z += static_cast<float>(r.x_min - x_a) * dz;
    x_a = r.x_min;
  }
  x_b = std::min<int>(x_b, r.x_max);
  const std::size_t row_start = static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width);
  for (int x = x_a; x < x_b; ++x, z += dz) {
    const std::size_t p = row_start + static_cast<std::size_t>(x);
    const int n = t.counts[p];
    const std::uint32_t first = t.first[p];
    if (n > 0 && first != 0) InsertFragment(t.slots + (first - 1), n, z);
  }
}

}  // namespace

void FragmentWalker(const raster::PackedPoint (&points)[3], const float (&z)[3], const FragmentTarget& target) {
  raster::WalkRows(points, z, target.region.y_min, target.region.y_max,
                   [&](int y, int x_a, float z_a, int x_b, float z_b) { InsertRow(target, y, x_a, z_a, x_b, z_b); });
}

}  // namespace varnel::pixel
