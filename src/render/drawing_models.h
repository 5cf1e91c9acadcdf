// The drawing models: one constexpr row each, the one description of a model, read by the frame
// and handed to the raster and per-pixel workers. A row names what the raster worker prepares per
// face, how many raster workers run and on which regions, the kind of depth, who clears the
// planes, the pre-pass span and its plane, the filler and how its work is shared out, or the
// per-pixel span that draws (with its scalar twin), what lies under the picture, whether shadow
// rays need the faces' hierarchy, and the processor the model needs. Adding a model is adding its row (and its filler or span).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pixel/fur.h"
#include "pixel/pixel_span_table.h"
#include "pixel/ray_shadows.h"
#include "pixel/span_filler_table.h"
#include "raster/raster_worker.h"
#include "raster/texture_modes.h"

namespace varnel::render {

// The states of "dr. model", and the one-frame ray-cast picture (RenderMode 100): one row each
// in kDrawingModels, in this order.
enum class DrawingModel : std::uint8_t {
  ShadowSpotLight,       // 0
  Flat,                  // 1
  Gouraud,               // 2
  EnvironmentMap,        // 3
  BumpMap,               // 4
  Texture,               // 5
  GouraudTexture,        // 6
  DoubleTexture,         // 7
  BumpTexture,           // 8
  ShadedLine,            // 9
  FloatFlat,             // 10
  EnvironmentLine,       // 11
  TexturedLine,          // 12
  SimpleLine,            // 13
  Nodes,                 // 14
  Phong,                 // 15
  TexturedPhong,         // 16
  Glass,                 // 17
  TexturedGlass,         // 18
  WeightedTransparency,  // 19
  DepthPeeling,          // 20
  Fur,                   // 21
  RayCastShadows,        // the last row: RenderMode 100
};
inline constexpr int kRayCastMode = 100;  // RenderMode of the ray-cast shadow frame

enum class DepthKind : std::uint8_t {
  Integer,          // z x 256 in 32 bits, cleared to 1280000
  Float,            // floats, cleared to 60000.1
  FourFloatLayers,  // four floats per pixel, nearest first
};

// Who clears the depth plane (and, without motion blur, the picture): each raster worker its
// own band just before it draws there, or the frame before anything is drawn.
enum class ClearOwner : std::uint8_t { RasterBands, Frame };

// The plane the pre-pass writes: the AuxBuffer's nearest depths, the LayerCounts, or the
// DepthBuffer's four layers.
enum class PrepassTarget : std::uint8_t { NoPrepass, Aux, LayerCounts, DepthLayers };

// What lies under the picture: the cleared picture, or the texture with the object's projected
// shadow, painted after the geometry (the picture is then not cleared).
enum class Background : std::uint8_t { Cleared, ShadowedTexture };

// How the raster (or per-pixel) pass is shared out: each of the row's workers on its region;
// every processor taking bands of rows in turn, each band walking every face (for a pass whose
// cost per pixel varies a hundredfold); or binned: every processor setting up and binning its
// share of the faces, then taking bands, each drawn from its own faces (binned_frame.h). The
// last two only for models whose pixels do not depend on where the rows are cut.
enum class RasterDispatch : std::uint8_t { Regions, SharedBands, Binned };

// The processor a model is offered on: every one, or only those with SSE4.2 ("dr. model" offers
// the models before the first of these elsewhere).
enum class Processor : std::uint8_t { Any, Sse42 };

struct DrawingModelRow {
  DrawingModel model;
  std::string_view name;  // written in the top band every frame
  std::uint8_t prepare;   // raster::prepare flags
  // 1, 2 or 4 workers on the regions of `region` ("Ray shdows" on: always 4); 0 none. A binned
  // row draws there only as the reference of its binned passes.
  std::uint8_t raster_workers;
  raster::RegionShape region;
  DepthKind depth;
  ClearOwner clear;
  std::uint32_t picture_clear;  // the picture's colour after the clear
  bool clears_aux;              // the AuxBuffer cleared to far depth (the pre-pass's target)
  std::optional<pixel::SpanFiller> prepass;  // the pre-pass before the per-pixel or raster pass
  PrepassTarget prepass_target;              // the plane it writes
  raster::RasterFill fill;                   // how the raster worker draws
  RasterDispatch dispatch;                   // how its work is shared out
  std::optional<pixel::SpanFiller> texture_span;  // the textured models' span
  // The per-pixel pass instead of a raster pass: its entry of the per-pixel span table, with the
  // span, the span's scalar twin and the plane its visibility test reads (none: no such pass).
  std::optional<pixel::PixelModel> pixel_span;
  Background background;
  bool shadow_casters;  // the frame builds a hierarchy of the faces for the shadow rays
  Processor processor;
};

namespace detail {
using namespace raster::prepare;
using raster::FaceFiller;
using raster::LineFiller;
using raster::RasterFill;
using raster::RasterPath;
using raster::RecordFiller;
using raster::RegionShape;
using pixel::PixelModel;
using pixel::SpanFiller;
using enum DepthKind;
using enum ClearOwner;
using enum DrawingModel;
using enum PrepassTarget;
using enum Background;
using enum Processor;
using enum RasterDispatch;
constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFFFFu;
constexpr std::uint8_t kPerPixel = kNoEffect | kRegionWords | kFloatDepth | kVertexNormals;
constexpr RasterFill Records(RecordFiller r) { return {RasterPath::VertexRecords, r, LineFiller::None, nullptr}; }
constexpr RasterFill Faces(FaceFiller f) { return {RasterPath::PreparedFaces, RecordFiller::None, LineFiller::None, f}; }
constexpr RasterFill Lines(LineFiller l) { return {RasterPath::Edges, RecordFiller::None, l, nullptr}; }
constexpr RasterFill kPoints{RasterPath::Nodes, RecordFiller::None, LineFiller::None, nullptr};
constexpr RasterFill kNoRaster{};
constexpr std::optional<SpanFiller> kNoSpan = std::nullopt;
constexpr std::optional<PixelModel> kNoPixel = std::nullopt;

// clang-format off
inline constexpr auto kDrawingModels = std::to_array<DrawingModelRow>({
  // model               name                                    prepare                                           workers region                    depth            clear        picture aux    pre-pass                    target       fill                                    dispatch     texture span                 per-pixel span             background       casters cpu
  {ShadowSpotLight,      "Shadow + spot light",                  0,                                                2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Records(RecordFiller::SpotLight),       Binned,      kNoSpan,                     kNoPixel,                  ShadowedTexture, false,  Any},
  {Flat,                 "Flat Shading",                         kLightMapColours,                                 2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Records(RecordFiller::Flat),            Binned,      kNoSpan,                     kNoPixel,                  Cleared,         false,  Any},
  {Gouraud,              "Gouraud Shading",                      kLightMapColours | kKeepColours,                  2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Records(RecordFiller::Gouraud),         Binned,      kNoSpan,                     kNoPixel,                  Cleared,         false,  Any},
  {EnvironmentMap,       "Spherical Environment Mapping",        kEnvironmentCoords | kTextureCoords,              2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Faces(raster::DrawEnvironmentFace),     Binned,      SpanFiller::PlainTexture,    kNoPixel,                  Cleared,         false,  Any},
  {BumpMap,              "Bump Mapping",                         kEnvironmentCoords | kTextureCoords,              2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Faces(raster::DrawTextureFace),         Binned,      SpanFiller::BumpEnvironment, kNoPixel,                  Cleared,         false,  Any},
  {Texture,              "Texture Maping",                       kEnvironmentCoords | kTextureCoords,              2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Faces(raster::DrawTextureFace),         Binned,      SpanFiller::PlainTexture,    kNoPixel,                  Cleared,         false,  Any},
  {GouraudTexture,       "Gouraud Shading and Texture Mapping",  kLightMapColours | kTextureCoords | kKeepColours, 2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Faces(raster::DrawGouraudTextureFace),  Binned,      kNoSpan,                     kNoPixel,                  Cleared,         false,  Any},
  {DoubleTexture,        "Double Texture Mapping",               kEnvironmentCoords | kTextureCoords,              2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Faces(raster::DrawTextureFace),         Binned,      SpanFiller::DoubleTexture,   kNoPixel,                  Cleared,         false,  Any},
  {BumpTexture,          "Bump and Texture Mapping Pararell",    kEnvironmentCoords | kTextureCoords,              2,      RegionShape::Bands,       Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Faces(raster::DrawTextureFace),         Binned,      SpanFiller::BumpTexture,     kNoPixel,                  Cleared,         false,  Any},
  {ShadedLine,           "Gouraud Shaded Line",                  0,                                                4,      RegionShape::RowQuarters, Float,           RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Lines(LineFiller::Shaded),              Binned,      kNoSpan,                     kNoPixel,                  Cleared,         false,  Any},
  {FloatFlat,            "Flat Shading with Float zBuffer",      kLightMapColours | kFloatDepth,                   2,      RegionShape::Bands,       Float,           RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Records(RecordFiller::FloatFlat),       Binned,      kNoSpan,                     kNoPixel,                  Cleared,         false,  Any},
  {EnvironmentLine,      "Textured Line - Env. Mapping",         0,                                                4,      RegionShape::RowQuarters, Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Lines(LineFiller::EnvironmentTextured), Binned,      kNoSpan,                     kNoPixel,                  Cleared,         false,  Any},
  {TexturedLine,         "Textured Line",                        kLightMapColours,                                 4,      RegionShape::RowQuarters, Integer,         RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Lines(LineFiller::Textured),            Binned,      kNoSpan,                     kNoPixel,                  Cleared,         false,  Any},
  {SimpleLine,           "Simple line without z coord. interp.", kLightMapColours,                                 4,      RegionShape::RowQuarters, Float,           RasterBands, kBlack, false, kNoSpan,                    NoPrepass,   Lines(LineFiller::Simple),              Binned,      kNoSpan,                     kNoPixel,                  Cleared,         false,  Any},
  {Nodes,                "Nodes of object",                      kLightMapColours | kVertexNormals,                1,      RegionShape::WholeView,   Float,           Frame,       kBlack, false, kNoSpan,                    NoPrepass,   kPoints,                                Regions,     kNoSpan,                     kNoPixel,                  Cleared,         false,  Sse42},
  {Phong,                "Real Phongs Shading",                  kPerPixel,                                        4,      RegionShape::Bands,       Float,           Frame,       kBlack, true,  SpanFiller::NearestDepth,   Aux,         kNoRaster,                              Binned,      kNoSpan,                     PixelModel::Phong,         Cleared,         false,  Sse42},
  {TexturedPhong,        "Tex. with bilinear filtering + Phong", kPerPixel | kTextureCoords,                       4,      RegionShape::Bands,       Float,           Frame,       kBlack, true,  SpanFiller::NearestDepth,   Aux,         kNoRaster,                              Binned,      kNoSpan,                     PixelModel::TexturedPhong, Cleared,         false,  Sse42},
  {Glass,                "Glass like rendering",                 kPerPixel | kTextureCoords,                       4,      RegionShape::Bands,       Float,           Frame,       kBlack, true,  SpanFiller::NearestDepth,   Aux,         kNoRaster,                              Binned,      kNoSpan,                     PixelModel::Glass,         Cleared,         false,  Sse42},
  {TexturedGlass,        "Glass + texture mapping rendering",    kPerPixel | kTextureCoords,                       4,      RegionShape::Bands,       Float,           Frame,       kBlack, true,  SpanFiller::NearestDepth,   Aux,         kNoRaster,                              Binned,      kNoSpan,                     PixelModel::TexturedGlass, Cleared,         false,  Sse42},
  {WeightedTransparency, "Weighted transparency",                kPerPixel | kTextureCoords,                       4,      RegionShape::Bands,       FourFloatLayers, Frame,       kBlack, true,  SpanFiller::FourLayerDepth, DepthLayers, kNoRaster,                              Binned,      kNoSpan,                     PixelModel::WeightedLayer, Cleared,         false,  Sse42},
  {DepthPeeling,         "Depth peeling transparency",           0,                                                0,      RegionShape::Bands,       Float,           Frame,       kBlack, true,  SpanFiller::CoverageCount,  LayerCounts, kNoRaster,                              Binned,      kNoSpan,                     PixelModel::PeeledLayer,   Cleared,         false,  Sse42},
  {Fur,                  "Fur rendering",                        kPerPixel | kTextureCoords,                       4,      RegionShape::Quadrants,   Float,           Frame,       kWhite, true,  SpanFiller::NearestDepth,   Aux,         Faces(pixel::DrawFurFace),              Regions,     kNoSpan,                     kNoPixel,                  Cleared,         false,  Sse42},
  {RayCastShadows,       "Ray casted shadows",                   kPerPixel,                                        4,      RegionShape::Quadrants,   Float,           Frame,       kWhite, true,  SpanFiller::NearestDepth,   Aux,         Faces(pixel::DrawShadowRayFace),        SharedBands, kNoSpan,                     kNoPixel,                  Cleared,         true,   Any},
});
// clang-format on
}  // namespace detail

using detail::kDrawingModels;

// The states of "dr. model": every row but the last, the ray-cast picture.
inline constexpr int kDrawingModelCount = static_cast<int>(kDrawingModels.size()) - 1;

// The states "dr. model" offers on a processor without SSE4.2: the rows before the first that
// needs it.
constexpr int CountModelsOnAnyProcessor() {
  int n = 0;
  while (n < kDrawingModelCount && kDrawingModels[static_cast<std::size_t>(n)].processor == Processor::Any) ++n;
  return n;
}
inline constexpr int kAnyProcessorModelCount = CountModelsOnAnyProcessor();

// The number of "dr. model" states on the processor path decided at start-up.
constexpr int DrawingModelStates(bool sse42) { return sse42 ? kDrawingModelCount : kAnyProcessorModelCount; }

// The rows hold together: one per model in the models' order, the ray-cast picture last; the
// states offered everywhere come first (the button counts states from 0); a pre-pass names its
// plane; a row draws by a raster fill or by a per-pixel span, never both; a binned row by what
// bands can draw.
constexpr bool RowsConsistent() {
  for (std::size_t i = 0; i < kDrawingModels.size(); ++i) {
    const DrawingModelRow& row = kDrawingModels[i];
    if (static_cast<std::size_t>(row.model) != i) return false;
    if (i >= static_cast<std::size_t>(kAnyProcessorModelCount) && i < static_cast<std::size_t>(kDrawingModelCount) &&
        row.processor != Processor::Sse42)
      return false;
    if (row.prepass.has_value() != (row.prepass_target != PrepassTarget::NoPrepass)) return false;
    if (row.pixel_span && row.fill.path != raster::RasterPath::None) return false;
    if (row.texture_span && pixel::SpanFillerOf(*row.texture_span).contract != pixel::SpanContract::Texture)
      return false;
    // A binned row draws bands of whole rows from the band's faces: by a per-pixel span, or by
    // a raster path the bands draw, never on quadrants (whose walkers clip at the columns too).
    const raster::RasterPath path = row.fill.path;
    if (row.dispatch == RasterDispatch::Binned &&
        (row.region == raster::RegionShape::Quadrants ||
         !(row.pixel_span || path == raster::RasterPath::VertexRecords || path == raster::RasterPath::PreparedFaces ||
           path == raster::RasterPath::Edges)))
      return false;
  }
  return kDrawingModels.back().model == DrawingModel::RayCastShadows;
}
static_assert(RowsConsistent(), "one row per drawing model, in the order of the models, each row whole");

// The per-pixel span table's entry of the row (null for a row without a per-pixel pass).
constexpr const pixel::PixelSpanEntry* PixelSpansOf(const DrawingModelRow& row) {
  return row.pixel_span ? &pixel::PixelSpanEntryOf(*row.pixel_span) : nullptr;
}

// The row of a RenderMode: the states their own, kRayCastMode the last; anything else the nearest end.
constexpr const DrawingModelRow& RowOf(int render_mode) {
  if (render_mode == kRayCastMode || render_mode > kDrawingModelCount) return kDrawingModels[kDrawingModelCount];
  return kDrawingModels[static_cast<std::size_t>(render_mode < 0 ? 0 : render_mode)];
}

// The raster worker's part of a model's row, written into its scene: fill, prepare flags, region
// shape, depth kind and the texture span.
void UseDrawingModel(raster::RasterScene& scene, int render_mode);

}  // namespace varnel::render
