// The view overlays, drawn over the picture on the frame thread after the workers: normals, the
// Bezier control net and its pickable markers, collided edges, chunk markers with their pick
// identifiers, inside-vertex marks, and the texture-area outline with its draggable corners (in
// the HandleMap). Each reads the frame's mesh and view state and writes the ColorBuffer (and the
// PickBuffer or HandleMap where it says).
#pragma once

#include "render/frame_input.h"

namespace varnel::render {

// Face or vertex normals, 30 pixels long.
void DrawNormals(const FrameInput& frame, NormalsOverlay kind);
// The control net and the control-point markers of the chosen Bezier set.
void DrawBezierOverlay(const FrameInput& frame);
// The EdgeList entries marked in CollidedEdgeMarks.
void DrawCollidedEdges(const FrameInput& frame);
// A marker at every face centroid in its chunk's colour, with the chunk id as pick identifier.
void DrawChunkMarkers(const FrameInput& frame);
// The vertices InsideVertexMarks does not mark as seen from outside.
void DrawInsideVertexMarks(const FrameInput& frame);
// The TextureArea outline and its two corner handles, whose pixels mark the HandleMap.
void DrawTextureArea(const FrameInput& frame);

}  // namespace varnel::render
