// Steps of Parts not built yet. Each does nothing for now.

#include "app/pending_parts.h"

namespace varnel::app {

void DrawHandleCanvas(System&) {}
void DrawLongPipeEditor(System&) {}
void DrawEditMarkers(System&) {}

void TransformControlPoints(System&, const Mat3&) {}
void DrawNormals(System&, int) {}
void DrawBezierOverlay(System&) {}
void DrawCollidedEdges(System&) {}
void DrawChunkMarkers(System&) {}
void DrawInsideVertexMarks(System&) {}
void DrawTextureArea(System&) {}

}  // namespace varnel::app
