// The view overlays. Not built yet: each draws nothing.

#include "render/overlays.h"

namespace varnel::render {

void DrawNormals(const FrameInput&, NormalsOverlay) {}
void DrawBezierOverlay(const FrameInput&) {}
void DrawCollidedEdges(const FrameInput&) {}
void DrawChunkMarkers(const FrameInput&) {}
void DrawInsideVertexMarks(const FrameInput&) {}
void DrawTextureArea(const FrameInput&) {}

}  // namespace varnel::render
