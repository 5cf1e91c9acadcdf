// The FragmentWalker: the one triangle walk with the pre-pass's policy, and an insertion into each
// pixel's fragment list.

#include "pixel/fragment_walker.h"

#include <cstddef>

#include "raster/float_depth_walk.h"
#include "raster/span_clip.h"
#include "raster/triangle_walk.h"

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
  if (y < r.y_min || y >= r.y_max) return;
  raster::RegionColumns columns;
  if (!raster::OrderAndClipToRegion(x_a, z_a, x_b, z_b, r.x_min, r.x_max, columns)) return;
  const float dz = (z_b - z_a) / static_cast<float>(columns.Length());
  float z = z_a;
  if (columns.Skip() > 0) z += static_cast<float>(columns.Skip()) * dz;
  const std::size_t row_start = static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width);
  for (int x = columns.Begin(); x < columns.End(); ++x, z += dz) {
    const std::size_t p = row_start + static_cast<std::size_t>(x);
    const int n = t.counts[p];
    const std::uint32_t first = t.first[p];
    if (n > 0 && first != 0) InsertFragment(t.slots + (first - 1), n, z);
  }
}

}  // namespace

void FragmentWalker(const raster::PackedPoint (&points)[3], const float (&z)[3], const FragmentTarget& target) {
  raster::WalkTriangle<raster::walk::FloatDepthPolicy>(
      points, z, {target.region.y_min, target.region.y_max},
      [&](int y, raster::walk::FloatEnd a, raster::walk::FloatEnd b) { InsertRow(target, y, a.x, a.z, b.x, b.z); });
}

}  // namespace varnel::pixel
