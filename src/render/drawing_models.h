// The drawing models: one constexpr row each, read by the frame and handed to the raster and
// per-pixel workers. A row names what the raster worker prepares per face, how many raster workers
// run and on which regions, the kind of depth, who clears the planes, the pre-pass span, and the
// filler or span that draws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pixel/fur.h"
#include "pixel/ray_shadows.h"
#include "pixel/span_filler_table.h"
#include "raster/raster_worker.h"
#include "raster/texture_modes.h"

namespace varnel::render {

// The states of "dr. model", and the one-frame ray-cast picture (RenderMode 100).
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
  RayCastShadows,        // RenderMode 100
};
inline constexpr int kDrawingModelCount = 22;  // the states of "dr. model"
inline constexpr int kRayCastMode = 100;       // RenderMode of the ray-cast shadow frame

enum class DepthKind : std::uint8_t {
  Integer,          // z x 256 in 32 bits, cleared to 1280000
  Float,            // floats, cleared to 60000.1
  FourFloatLayers,  // four floats per pixel, nearest first
};

// Who clears the depth plane (and, without motion blur, the picture): each raster worker its
// own band just before it draws there, or the frame before anything is drawn.
enum class ClearOwner : std::uint8_t { RasterBands, Frame };

struct DrawingModelRow {
  DrawingModel model;
  std::string_view name;  // written in the top band every frame
  std::uint8_t prepare;   // raster::prepare flags
  std::uint8_t raster_workers;  // 1, 2 or 4 raster workers ("Ray shdows" on: always 4); 0 none
  raster::RegionShape region;
  DepthKind depth;
  ClearOwner clear;
  std::uint32_t picture_clear;  // the picture's colour after the clear
  bool clears_aux;              // the AuxBuffer cleared to far depth (the pre-pass's target)
  std::optional<pixel::SpanFiller> prepass;  // the pre-pass before the per-pixel or raster pass
  raster::RasterFill fill;                   // how the raster worker draws
  std::optional<pixel::SpanFiller> span;     // the texture span, or the per-pixel span
};

namespace detail {
using namespace raster::prepare;
using raster::FaceFiller;
using raster::LineFiller;
using raster::RasterFill;
using raster::RasterPath;
using raster::RecordFiller;
using raster::RegionShape;
using pixel::SpanFiller;
using enum DepthKind;
using enum ClearOwner;
using enum DrawingModel;
constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFFFFu;
constexpr std::uint8_t kPerPixel = kNoEffect | kRegionWords | kFloatDepth | kVertexNormals;
constexpr RasterFill Records(RecordFiller r) { return {RasterPath::VertexRecords, r, LineFiller::None, nullptr}; }
constexpr RasterFill Faces(FaceFiller f) { return {RasterPath::PreparedFaces, RecordFiller::None, LineFiller::None, f}; }
constexpr RasterFill Lines(LineFiller l) { return {RasterPath::Edges, RecordFiller::None, l, nullptr}; }
constexpr RasterFill kPoints{RasterPath::Nodes, RecordFiller::None, LineFiller::None, nullptr};
constexpr RasterFill kNoRaster{};
constexpr std::optional<SpanFiller> kNoSpan = std::nullopt;

// clang-format off
inline constexpr std::array<DrawingModelRow, kDrawingModelCount + 1> kDrawingModels = {{
  // model                 name                                      prepare                                    workers region               depth            clear        picture aux    pre-pass                    fill                                                span
  {ShadowSpotLight,      "Shadow + spot light",                     0,                                          2, RegionShape::Bands,     Integer,         RasterBands, kBlack, false, kNoSpan,                    Records(RecordFiller::SpotLight),                   kNoSpan},
  {Flat,                 "Flat Shading",                            kLightMapColours,                           2, RegionShape::Bands,     Integer,         RasterBands, kBlack, false, kNoSpan,                    Records(RecordFiller::Flat),                        kNoSpan},
  {Gouraud,              "Gouraud Shading",                         kLightMapColours | kKeepColours,            2, RegionShape::Bands,     Integer,         RasterBands, kBlack, false, kNoSpan,                    Records(RecordFiller::Gouraud),                     kNoSpan},
  {EnvironmentMap,       "Spherical Environment Mapping",           kEnvironmentCoords | kTextureCoords,        2, RegionShape::Bands,     Integer,         RasterBands, kBlack, false, kNoSpan,                    Faces(raster::DrawEnvironmentFace),                 SpanFiller::PlainTexture},
  {BumpMap,              "Bump Mapping",                            kEnvironmentCoords | kTextureCoords,        2, RegionShape::Bands,     Integer,         RasterBands, kBlack, false, kNoSpan,                    Faces(raster::DrawTextureFace),                     SpanFiller::BumpEnvironment},
  {Texture,              "Texture Maping",                          kEnvironmentCoords | kTextureCoords,        2, RegionShape::Bands,     Integer,         RasterBands, kBlack, false, kNoSpan,                    Faces(raster::DrawTextureFace),                     SpanFiller::PlainTexture},
  {GouraudTexture,       "Gouraud Shading and Texture Mapping",     kLightMapColours | kTextureCoords | kKeepColours, 2, RegionShape::Bands, Integer,       RasterBands, kBlack, false, kNoSpan,                    Faces(raster::DrawGouraudTextureFace),              kNoSpan},
  {DoubleTexture,        "Double Texture Mapping",                  kEnvironmentCoords | kTextureCoords,        2, RegionShape::Bands,     Integer,         RasterBands, kBlack, false, kNoSpan,                    Faces(raster::DrawTextureFace),                     SpanFiller::DoubleTexture},
  {BumpTexture,          "Bump and Texture Mapping Pararell",       kEnvironmentCoords | kTextureCoords,        2, RegionShape::Bands,     Integer,         RasterBands, kBlack, false, kNoSpan,                    Faces(raster::DrawTextureFace),                     SpanFiller::BumpTexture},
  {ShadedLine,           "Gouraud Shaded Line",                     0,                                          4, RegionShape::RowQuarters, Float,         RasterBands, kBlack, false, kNoSpan,                    Lines(LineFiller::Shaded),                          kNoSpan},
  {FloatFlat,            "Flat Shading with Float zBuffer",         kLightMapColours | kFloatDepth,             2, RegionShape::Bands,     Float,           RasterBands, kBlack, false, kNoSpan,                    Records(RecordFiller::FloatFlat),                   kNoSpan},
  {EnvironmentLine,      "Textured Line - Env. Mapping",            0,                                          4, RegionShape::RowQuarters, Integer,       RasterBands, kBlack, false, kNoSpan,                    Lines(LineFiller::EnvironmentTextured),             kNoSpan},
  {TexturedLine,         "Textured Line",                           kLightMapColours,                           4, RegionShape::RowQuarters, Integer,       RasterBands, kBlack, false, kNoSpan,                    Lines(LineFiller::Textured),                        kNoSpan},
  {SimpleLine,           "Simple line without z coord. interp.",    kLightMapColours,                           4, RegionShape::RowQuarters, Float,         RasterBands, kBlack, false, kNoSpan,                    Lines(LineFiller::Simple),                          kNoSpan},
  {Nodes,                "Nodes of object",                         kLightMapColours | kVertexNormals,          1, RegionShape::WholeView, Float,           Frame,       kBlack, false, kNoSpan,                    kPoints,                                            kNoSpan},
  {Phong,                "Real Phongs Shading",                     kPerPixel,                                  4, RegionShape::Bands,     Float,           Frame,       kBlack, true,  SpanFiller::NearestDepth,   kNoRaster,                                          SpanFiller::Phong},
  {TexturedPhong,        "Tex. with bilinear filtering + Phong",    kPerPixel | kTextureCoords,                 4, RegionShape::Bands,     Float,           Frame,       kBlack, true,  SpanFiller::NearestDepth,   kNoRaster,                                          SpanFiller::TexturedPhong},
  {Glass,                "Glass like rendering",                    kPerPixel | kTextureCoords,                 4, RegionShape::Bands,     Float,           Frame,       kBlack, true,  SpanFiller::NearestDepth,   kNoRaster,                                          SpanFiller::Glass},
  {TexturedGlass,        "Glass + texture mapping rendering",       kPerPixel | kTextureCoords,                 4, RegionShape::Bands,     Float,           Frame,       kBlack, true,  SpanFiller::NearestDepth,   kNoRaster,                                          SpanFiller::TexturedGlass},
  {WeightedTransparency, "Weighted transparency",                   kPerPixel | kTextureCoords,                 4, RegionShape::Bands,     FourFloatLayers, Frame,       kBlack, true,  SpanFiller::FourLayerDepth, kNoRaster,                                          SpanFiller::WeightedLayer},
  {DepthPeeling,         "Depth peeling transparency",              0,                                          0, RegionShape::Bands,     Float,           Frame,       kBlack, true,  SpanFiller::CoverageCount,  kNoRaster,                                          SpanFiller::PeeledLayer},
  {Fur,                  "Fur rendering",                           kPerPixel | kTextureCoords,                 4, RegionShape::Quadrants, Float,           Frame,       kWhite, true,  SpanFiller::NearestDepth,   Faces(pixel::DrawFurFace),                          kNoSpan},
  {RayCastShadows,       "Ray casted shadows",                      kPerPixel,                                  4, RegionShape::Quadrants, Float,           Frame,       kWhite, true,  SpanFiller::NearestDepth,   Faces(pixel::DrawShadowRayFace),                    kNoSpan},
}};
// clang-format on
}  // namespace detail

using detail::kDrawingModels;

constexpr bool RowsInModelOrder() {
  for (std::size_t i = 0; i < kDrawingModels.size(); ++i)
    if (static_cast<std::size_t>(kDrawingModels[i].model) != i) return false;
  return true;
}
static_assert(RowsInModelOrder(), "one row per drawing model, in the order of the models");

// The row of a RenderMode: 0..21 their own, kRayCastMode the last; anything else the nearest end.
constexpr const DrawingModelRow& RowOf(int render_mode) {
  if (render_mode == kRayCastMode || render_mode > kDrawingModelCount) return kDrawingModels[kDrawingModelCount];
  return kDrawingModels[static_cast<std::size_t>(render_mode < 0 ? 0 : render_mode)];
}

// The raster worker's part of a model's row, written into its scene: fill, prepare flags, region
// shape, depth kind and the texture span.
void UseDrawingModel(raster::RasterScene& scene, int render_mode);

}  // namespace varnel::render
