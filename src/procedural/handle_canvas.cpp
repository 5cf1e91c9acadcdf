// The handle canvas's geometry: dot positions, handle moves and the ProfileCurve.

#include "procedural/handle_canvas.h"

#include <algorithm>

#include "meshops/refresh.h"
#include "procedural/curve_evaluator.h"

namespace varnel::procedural {
namespace {

// Turns the stored handle positions into dots, edits and a sampled profile. Moves are stored
// unclamped and clamping happens only for the dot, so the curve follows a handle even outside the
// canvas. The canvas curve is computed first and then fitted as a separate copy.
bool MovesVerticallyOnly(int number) { return number == 2 || number == 3; }

std::int16_t ClampToDots(int c) { return static_cast<std::int16_t>(std::clamp(c, kHandleDotMin, kHandleDotMax)); }

}  // namespace

math::Point16 HandleDotPosition(const EditHandles& handles, int number) {
  // There is no range check here, unlike in MoveEditHandle: number must be 1..9, since 0 would
  // wrap to a huge index.
  const math::Point16& h = handles[static_cast<std::size_t>(number - 1)];
  const int x = number == 2 ? kHandle2Column : number == 3 ? kHandle3Column : h.x;
  return {ClampToDots(x), ClampToDots(h.y)};
}

void MoveEditHandle(EditHandles& handles, int number, math::Point16 p) {
  if (number < 1 || number > kEditHandleCount) return;
  math::Point16& h = handles[static_cast<std::size_t>(number - 1)];
  if (MovesVerticallyOnly(number))
    h.y = p.y;
  else
    h = p;
}

ProfilePoints ProfileCanvasCurve(const EditHandles& handles) {
  std::array<math::Vec3, 4> controls;
  for (int k = 0; k < 4; ++k) {
    const math::Point16& h = handles[static_cast<std::size_t>(5 + k)];  // handles 6..9
    controls[static_cast<std::size_t>(k)] = {static_cast<float>(h.x), static_cast<float>(h.y), 0.0f};
  }
  ProfilePoints curve{};
  // One Bezier window needs exactly the four controls, and 80 steps fill the 80 entries exactly;
  // fewer entries than steps would produce no points.
  EvaluateCurve(controls, CurveBasis::Bezier, 1, kProfilePoints, curve);
  return curve;
}

ProfilePoints ProfileCurveOf(const ProfilePoints& canvas_curve) {
  ProfilePoints profile = canvas_curve;
  meshops::FitUnitCube(profile.data(), static_cast<std::uint32_t>(profile.size()));
  return profile;
}

}  // namespace varnel::procedural
