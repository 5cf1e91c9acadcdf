// The long pipe: a tube swept along a curve the user edits in a view of its own. Its control
// points, segment and step counts live for the whole run.
#pragma once

#include <array>
#include <cstdint>

#include "math/vec.h"

namespace varnel::procedural {

inline constexpr std::size_t kPipeControlPoints = 520;

struct LongPipe {
  // PipeControlPoints in model space; element 0 is the origin unless moved. Shared with the
  // heart, which overwrites elements 1..200.
  std::array<Vec3, kPipeControlPoints> control_points{};
  std::array<Vec3, kPipeControlPoints> screen_points{};  // PipeScreenPoints, every editor frame
  std::uint32_t segments = 8;  // PipeSegments: 2 << the state of "Lp segs cn"
  std::uint32_t steps = 12;    // PipeSteps: samples per segment
};

// MakePipeRing for the state of "Lp segs cn" (also the initial path at start-up).
void MakePipeRing(LongPipe& pipe, std::uint8_t segments_state);

}  // namespace varnel::procedural
