// The long-pipe editor view, shown by the frame cycle instead of the object while "Long pipe" is
// "edit": the sampled curve as white dots, the control polygon in green and a yellow handle per
// control point, pickable through the PickBuffer, seen through the current view rotation. Frame
// thread.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "procedural/curve_evaluator.h"
#include "procedural/long_pipe.h"
#include "render/frame_input.h"

namespace varnel::render {

// What one editor frame drew.
struct PipeEditorCounts {
  std::uint32_t dots = 0;
  std::uint32_t lines = 0;
  std::uint32_t handles = 0;
};

inline constexpr std::uint32_t kPipeDotColour = 0x00FFFFFFu;      // white
inline constexpr std::uint32_t kPipePolygonColour = 0x0000FF00u;  // green
inline constexpr std::uint32_t kPipeHandleColour = 0x00FFFF00u;   // yellow

// The editor on the view planes (their colour and pick planes): ProjectPipe into `projection`
// through the view transform with the centre (W/2, H/2, 0) and the grabbed handle (selection =
// handle + 1, -1 for none) moved by the displacement; then
//   the first PipeDotCount curve points, rounded, as dots where 0 <= x < W and 0 <= y < H;
//   the control polygon, element i to i + 1 for i < 3S, where both ends round into the view;
//   the handles 0 .. 3S: a 6 x 6 square x - 3 .. x + 2, y - 3 .. y + 2 in the ColorBuffer and
//   the handle number in the PickBuffer, where 4 <= x < W - 4 and 4 <= y < H - 4.
// The caller has cleared the PickBuffer (and the picture, unless motion blur keeps it).
PipeEditorCounts DrawPipeEditor(const procedural::LongPipe& pipe, procedural::PipeProjection& projection,
                                procedural::CurveBasis basis, const math::Mat3& view_transform, std::int32_t selection,
                                math::Point16 displacement, const ViewPlanes& planes);

// DrawPipeEditor for the frame: its ViewTransform (ObjectAngles and ZoomFactor), EditSelection
// and the drag DragNow - DragStart, its planes, into the pipe projection of its geometry.
// B-spline when bspline is set, else Bezier pieces.
PipeEditorCounts DrawPipeEditor(const FrameInput& frame, const procedural::LongPipe& pipe, bool bspline);

}  // namespace varnel::render
