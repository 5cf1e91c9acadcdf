// The screen area test of the commands limited to the TextureArea (the weld with the screen
// source, the face clipping, the split of "tesA"): a point is inside when its x and y each lie
// between the corners', the lower bound included and the upper excluded, the corners in either
// order.
#pragma once

#include <algorithm>

#include "math/vec.h"

namespace varnel::meshops {

inline bool Between(float p, float a, float b) { return std::min(a, b) <= p && p < std::max(a, b); }

inline bool InsideArea(float x, float y, math::PointF first, math::PointF second) {
  return Between(x, first.x, second.x) && Between(y, first.y, second.y);
}

}  // namespace varnel::meshops
