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
struct TexturedLineEnd;
}
namespace varnel::render {
struct FragmentStore;
}

namespace varnel::app {

struct System;

void ConvertPatchIndexTables(System& system);   // Bezier patch objects: 1-based tables to 0-based
void BuildLongPipeInitialPath(System& system);  // long pipe: the initial path
void FillFurLayers(System& system);             // fur: nine 512 x 512 layers
void DrawHandleCanvas(System& system);          // handle canvas: rows 590..989 of the panel
void DrawLongPipeEditor(System& system);        // long pipe: the editor view instead of the object
void DrawEditMarkers(System& system);           // mesh edit overlay
void BuildHeartObject(System& system);          // built-in objects: the heart with its thorn coil
void BuildTetrahedronObject(System& system);    // built-in objects: the tetrahedron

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
// Per-pixel worker of modes 15..20 on one quarter (parameter: worker index); the store holds the
// depth-peeling fragment lists of mode 20.
void PixelWorker(System& system, const render::FragmentStore& fragments, std::uint32_t parameter);
// Face fillers of the raster worker: FurWalker (mode 21), ShadowRayWalker (the ray-cast frame).
void DrawFurFace(const raster::RasterScene& scene, const raster::PreparedFace& face);
void DrawShadowRayFace(const raster::RasterScene& scene, const raster::PreparedFace& face);
// Line fillers: LineRun (unbounded, and bounded by the box 0..width, 0..height), the shaded
// line of mode 9 and the textured line of modes 11 and 12 (integer depth).
void LineRun(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width);
void LineRunBounded(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width,
                    int height);
void ShadedLine(int x0, int y0, const Vec4& colour0, int x1, int y1, const Vec4& colour1, std::uint32_t* image,
                int width);
void TexturedLine(const raster::TexturedLineEnd& a, const raster::TexturedLineEnd& b, std::uint32_t* image,
                  std::int32_t* depth, int width, int height, const std::uint32_t* texture);

}  // namespace varnel::app
