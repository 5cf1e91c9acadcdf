// The Bezier control net of "b.der.edit": the net of every patch in kNetColour, and a pickable
// marker in kHandleColour on every control point with the point's index as identifier, drawn
// after the control-point drag of the frame is applied.
#pragma once

#include <span>

#include "math/vec.h"
#include "procedural/bezier_patches.h"
#include "procedural/edit_state.h"
#include "render/frame_input.h"
#include "render/overlay_planes.h"

namespace varnel::render {

// The control-point drag of this frame: while it is active, its delta (current minus start)
// added to the grabbed point's screen position (an index past the points moves nothing). Frame
// thread, before the net is drawn.
void ApplyControlPointDrag(std::span<math::Vec3> screen_control_points, const procedural::BezierDrag& drag);
// DrawBezierNet: for every patch (a 4 x 4 net), the 12 row segments k - k + 1 within each row and
// the 12 column segments k - k + 4, in kNetColour with the bounded LineRun, each only when both
// rounded ends lie in 0 < x <= W - 1 and 0 < y <= H - 1. DrawControlPointMarkers: for every patch
// and each of its 16 indices in order, a pickable Marker in kHandleColour with the control
// point's index as identifier (a shared point once per patch that uses it). Indices outside the
// screen control points are skipped.
void DrawBezierNet(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                   std::span<const math::Vec3> screen_control_points);
void DrawControlPointMarkers(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                             std::span<const math::Vec3> screen_control_points);
// The PickBuffer cleared, then DrawBezierNet and DrawControlPointMarkers.
void DrawControlNet(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                    std::span<const math::Vec3> screen_control_points);

// The frame's: the drag applied to the chosen Bezier set's ScreenControlPoints (of the frame's
// geometry), then its control net and the control-point markers, in bands on the workers. Frame
// thread.
void DrawBezierOverlay(const FrameInput& frame);

}  // namespace varnel::render
