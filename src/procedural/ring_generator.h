// The RingGenerator: evenly spaced points on the unit circle of the xy plane, optionally moved
// by a random jitter. Used by the heart's thorn coil and the long pipe's start-up path.
#pragma once

#include <cstddef>
#include <span>

#include "math/rng16.h"
#include "math/vec.h"

namespace varnel::procedural {

// Values in the JitterTable: three per ring point, refilled before every jittered ring.
inline constexpr std::size_t kJitterTableSize = 63750;

// MakeRing: out.size() points, point i = (cos(i step), sin(i step), 0). Without jitter (rng
// null) step = pi / (count / 2), so an even count goes once round; with jitter step =
// pi / ((count / 8) / 2) (integer divisions), so 200 points wind 8 1/3 times, and point i moves
// by ((J[3i] - 300) / 1000, (J[3i + 1] - 300) / 1000, (J[3i + 2] - 300) / 1000), J being the
// JitterTable refilled first with (*rng)(1, 600) in index order: the generator always advances
// by the whole table (more when a ring needs more than it holds). A divisor that comes out 0
// (fewer than 2 points, or 16 jittered) counts as 1, so every point stays finite. Main thread.
void MakeRing(std::span<math::Vec3> out, math::Rng16* rng);

}  // namespace varnel::procedural
