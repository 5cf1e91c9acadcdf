// The mesh-edit overlay of "edit mesh.": a marker at every vertex, face centroid or edge midpoint,
// each with its element's number in the PickBuffer. Drawn by the frame cycle after the render.
#pragma once

#include "render/frame_input.h"

namespace varnel::render {

// DrawEditMarkers for frame.options.edit_mode (nothing when it is off). Frame thread.
void DrawEditMarkers(const FrameInput& frame);

}  // namespace varnel::render
