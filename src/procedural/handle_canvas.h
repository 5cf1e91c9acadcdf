// The handle canvas's geometry: where the nine EditHandles' dots sit, how a drag moves them and
// the ProfileCurve that handles 6..9 make. The canvas picture itself is painted by the panel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "math/vec.h"
#include "procedural/edit_state.h"

namespace varnel::procedural {

inline constexpr int kHandleCanvasSize = 400;  // pixels square
// A dot's centre is kept this far inside the canvas.
inline constexpr int kHandleDotMin = 5;
inline constexpr int kHandleDotMax = 395;
// The fixed columns of handles 2 and 3, which move only vertically.
inline constexpr int kHandle2Column = 5;
inline constexpr int kHandle3Column = 390;

inline constexpr std::size_t kProfilePoints = 80;
using ProfilePoints = std::array<math::Vec3, kProfilePoints>;

// The dot of handle `number` (1..9): handles 2 and 3 at their columns with their y, the others
// at (x, y), each coordinate clamped to kHandleDotMin..kHandleDotMax.
math::Point16 HandleDotPosition(const EditHandles& handles, int number);

// A drag of handle `number` (1..9) to canvas position p, not clamped (a handle dragged off the
// canvas keeps the outside position): handles 2 and 3 take p.y only, the others p. Any other
// number moves nothing.
void MoveEditHandle(EditHandles& handles, int number, math::Point16 p);

// The profile in canvas coordinates: one Bezier window over (x6, y6, 0) .. (x9, y9, 0) sampled
// at 80 steps, t = 1/80 .. 1, the last point on handle 9.
ProfilePoints ProfileCanvasCurve(const EditHandles& handles);
// The ProfileCurve: the canvas curve fitted into the unit cube (FitUnitCube). With the default
// handles it runs straight along x from -1 to 1, every y equal.
ProfilePoints ProfileCurveOf(const ProfilePoints& canvas_curve);

}  // namespace varnel::procedural
