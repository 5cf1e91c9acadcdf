// MakeRing: points on the unit circle, and the jitter of the heart's coil.

#include "procedural/ring_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnel::procedural {

void MakeRing(std::span<math::Vec3> out, math::Rng16* rng) {
  const std::size_t count = out.size();
  std::size_t half = rng ? (count / 8) / 2 : count / 2;
  half = std::max<std::size_t>(half, 1);
  const double step = std::numbers::pi / static_cast<double>(half);
  for (std::size_t i = 0; i < count; ++i) {
    const double a = static_cast<double>(i) * step;
    out[i] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0.0f};
  }
  if (!rng) return;
  // The table is drawn in index order; only the first 3 count values are used, so they are
  // added as they come and the rest are drawn to keep the generator where a full refill leaves it.
  const std::size_t draws = std::max(kJitterTableSize, 3 * count);
  const auto offset = [&] { return static_cast<float>((*rng)(1, 600) - 300) / 1000.0f; };
  for (std::size_t i = 0; i < count; ++i) {
    out[i].x += offset();
    out[i].y += offset();
    out[i].z += offset();
  }
  for (std::size_t k = 3 * count; k < draws; ++k) (*rng)(1, 600);
}

}  // namespace varnel::procedural
