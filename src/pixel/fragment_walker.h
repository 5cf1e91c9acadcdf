// The FragmentWalker of depth peeling (RenderMode 20): walks one triangle's rows inside a worker's
// region and inserts its depth at each pixel into that pixel's fragment list, kept ascending.
#pragma once

#include <cstdint>

#include "raster/raster_types.h"

namespace varnel::pixel {

// The fragment lists of one worker: pixel p (y width + x) has counts[p] slots starting at
// slots[first[p] - 1] (first[p] = 0: none), ascending, filled with 60000.1 before the first walk.
// Only pixels inside region are read or written.
struct FragmentTarget {
  raster::RasterRegion region;
  int width = 0;
  const std::uint8_t* counts = nullptr;  // LayerCounts
  const std::uint32_t* first = nullptr;  // the AuxBuffer's words
  float* slots = nullptr;                // the FragmentStore
};

// The pre-pass's walk (as the AttributeWalker's) with depth only. Per row y of the region: nothing
// if x_a = x_b; the ends ordered; nothing if x_a >= x_max or x_b <= x_min; dz = (z_b - z_a) /
// (x_b - x_a), a left end before x_min advanced to it, the right end held at x_max. Each pixel
// with a list gets z inserted before the first slot holding more (the slots after it move up one
// place and the last value drops out); where no slot holds more, nothing changes. Because the
// pre-pass counted exactly the fragments this walk makes, every list ends up holding its pixel's
// depths in ascending order (the nearest 255 where more fragments met). Calling thread only.
void FragmentWalker(const raster::PackedPoint (&points)[3], const float (&z)[3], const FragmentTarget& target);

}  // namespace varnel::pixel
