// The long-pipe editor view, shown by the frame cycle instead of the object while "Long pipe" is
// "edit": the curve's control points as pickable handles, its control polygon and the sampled
// curve, seen through the current view rotation.
#pragma once

#include "procedural/long_pipe.h"
#include "render/frame_input.h"

namespace varnel::render {

// DrawPipeEditor: the pipe's screen points, curve and handles for the frame's view. B-spline when
// bspline is set, else Bezier pieces. Frame thread.
void DrawPipeEditor(const FrameInput& frame, procedural::LongPipe& pipe, bool bspline);

}  // namespace varnel::render
