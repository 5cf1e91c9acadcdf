// The Bezier patch objects of "bezier sr.": the teapot, teacup and teaspoon patch sets, their
// control points (changed by drags, kept for the whole run) and the screen positions the frame
// gives them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "math/vec.h"

namespace varnel::procedural {

// Sixteen control-point indices of one patch, a 4 x 4 net row by row (slot 4r + c).
using PatchIndices = std::array<std::uint16_t, 16>;
inline constexpr std::size_t kMaxControlPoints = 306;  // the teapot's, the largest set

struct BezierPatches {
  // The chosen set's PatchTable with 0-based indices; empty while "bezier sr." is "off".
  std::span<const PatchIndices> patch_table;
  std::uint32_t control_point_count = 0;
  std::array<Vec3, kMaxControlPoints> control_points{};         // ControlPoints of the chosen set
  std::array<Vec3, kMaxControlPoints> screen_control_points{};  // ScreenControlPoints, every frame
};

// Start-up: the published tables, counted from 1, turned into 0-based indices once.
void ConvertPatchIndexTables(BezierPatches& patches);

}  // namespace varnel::procedural
