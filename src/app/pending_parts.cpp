// Steps of Parts not built yet. Each does nothing for now.

#include "app/pending_parts.h"

namespace varnel::app {

void ConvertPatchIndexTables(System&) {}
void BuildLongPipeInitialPath(System&) {}
void FillFurLayers(System&) {}
void DrawHandleCanvas(System&) {}
void DrawLongPipeEditor(System&) {}
void DrawEditMarkers(System&) {}
void BuildHeartObject(System&) {}
void BuildTetrahedronObject(System&) {}

void TransformControlPoints(System&, const Mat3&) {}
void DrawNormals(System&, int) {}
void DrawBezierOverlay(System&) {}
void DrawCollidedEdges(System&) {}
void DrawChunkMarkers(System&) {}
void DrawInsideVertexMarks(System&) {}
void DrawTextureArea(System&) {}
void PixelWorker(System&, const render::FragmentStore&, std::uint32_t) {}
void DrawFurFace(const raster::RasterScene&, const raster::PreparedFace&) {}
void DrawShadowRayFace(const raster::RasterScene&, const raster::PreparedFace&) {}
void LineRun(int, int, int, int, std::uint32_t, std::uint32_t*, int) {}
void LineRunBounded(int, int, int, int, std::uint32_t, std::uint32_t*, int, int) {}
void ShadedLine(int, int, const Vec4&, int, int, const Vec4&, std::uint32_t*, int) {}
void TexturedLine(const raster::TexturedLineEnd&, const raster::TexturedLineEnd&, std::uint32_t*, std::int32_t*, int,
                  int, const std::uint32_t*) {}

}  // namespace varnel::app
