// The steps of Parts that are not built yet, in one place: each is called where the system needs
// it and does nothing until its Part lands, when it moves to that Part's own file.
#pragma once

#include <cstdint>

namespace varnel {
struct Mat3;
struct Vec4;
}
namespace varnel::raster {
struct RasterScene;
struct PreparedFace;
}
namespace varnel::render {
struct FragmentStore;
}

namespace varnel::app {

struct System;

void DrawHandleCanvas(System& system);          // handle canvas: rows 590..989 of the panel
void DrawLongPipeEditor(System& system);        // long pipe: the editor view instead of the object
void DrawEditMarkers(System& system);           // mesh edit overlay

// Rendering steps of later Parts, called by FrameRender and the RasterWorker.
// Bezier patch objects: ScreenControlPoints from the ControlPoints (on geometry worker A).
void TransformControlPoints(System& system, const Mat3& view_transform);
// View overlays, after the raster pass on the frame thread; kind 1 face, 2 vertex normals.
void DrawNormals(System& system, int kind);
void DrawBezierOverlay(System& system);  // control net and control-point markers
void DrawCollidedEdges(System& system);
void DrawChunkMarkers(System& system);
void DrawInsideVertexMarks(System& system);
void DrawTextureArea(System& system);

}  // namespace varnel::app
