// The SpanFillerTable: the 14 span operations chosen per drawing model, in one table indexed by
// SpanFiller. Spans follow one of three contracts: the texture spans of the textured models (built
// in raster), the pre-pass spans walked by the PrepassWalker, and the per-pixel lighting spans. An
// entry whose operation has not been built yet holds a null pointer; its users skip it. The
// drawing models' rows (render/drawing_models.h) name their entries.
#pragma once

#include <array>
#include <cstdint>

#include "pixel/prepass_spans.h"
#include "raster/float_depth_walker.h"
#include "raster/texture_spans.h"

namespace varnel::pixel {

struct PixelSpanRow;  // the row of a per-pixel lighting span (modes 15..20)

using raster::PlainTextureSpan;
using raster::BumpEnvironmentSpan;
using raster::BumpTextureSpan;
using raster::DoubleTextureSpan;
using raster::PrepassSpan;
using raster::TextureSpan;

enum class SpanFiller : std::uint8_t {
  PlainTexture = 0,
  BumpEnvironment = 1,
  BumpTexture = 2,
  DoubleTexture = 3,
  FourLayerDepth = 4,
  PeeledLayer = 5,
  WeightedLayer = 6,
  TexturedGlass = 7,
  Glass = 8,
  NearestDepth = 9,
  CoverageCount = 10,
  TexturedPhong = 11,
  ShadowDarken = 12,
  Phong = 13,
};
inline constexpr std::size_t kSpanFillerCount = 14;

enum class SpanContract : std::uint8_t { Texture, Prepass, Pixel };

using PixelSpan = void (*)(const PixelSpanRow& row);

struct SpanFillerEntry {
  const char* name;
  SpanContract contract;
  TextureSpan texture = nullptr;  // contract Texture
  PrepassSpan prepass = nullptr;  // contract Prepass
  PixelSpan pixel = nullptr;      // contract Pixel
};

inline constexpr std::array<SpanFillerEntry, kSpanFillerCount> kSpanFillerTable = {{
    {"plain texture span", SpanContract::Texture, PlainTextureSpan},                    // 0: modes 3 and 5
    {"bump-mapped environment span", SpanContract::Texture, BumpEnvironmentSpan},       // 1: mode 4
    {"bump and texture span", SpanContract::Texture, BumpTextureSpan},                  // 2: mode 8
    {"double texture span", SpanContract::Texture, DoubleTextureSpan},                  // 3: mode 7
    {"FourLayerDepthSpan", SpanContract::Prepass, nullptr, FourLayerDepthSpan},  // 4: mode 19 pre-pass
    {"PeeledLayerSpan", SpanContract::Pixel},                                           // 5: mode 20
    {"WeightedLayerSpan", SpanContract::Pixel},                                         // 6: mode 19
    {"TexturedGlassSpan", SpanContract::Pixel},                                         // 7: mode 18
    {"GlassSpan", SpanContract::Pixel},                                                 // 8: mode 17
    {"NearestDepthSpan", SpanContract::Prepass, nullptr, NearestDepthSpan},      // 9: pre-pass 15..18, 21, 100
    {"CoverageCountSpan", SpanContract::Prepass, nullptr, CoverageCountSpan},    // 10: mode 20 pre-pass
    {"TexturedPhongSpan", SpanContract::Pixel},                                         // 11: mode 16
    {"ShadowDarkenSpan", SpanContract::Prepass, nullptr, ShadowDarkenSpan},      // 12: mode 0 shadow
    {"PhongSpan", SpanContract::Pixel},                                                 // 13: mode 15
}};
static_assert(kSpanFillerTable.size() == static_cast<std::size_t>(SpanFiller::Phong) + 1);

static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::PlainTexture)].texture == PlainTextureSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::BumpEnvironment)].texture == BumpEnvironmentSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::BumpTexture)].texture == BumpTextureSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::DoubleTexture)].texture == DoubleTextureSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::FourLayerDepth)].prepass ==
              FourLayerDepthSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::NearestDepth)].prepass == NearestDepthSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::CoverageCount)].prepass ==
              CoverageCountSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::ShadowDarken)].prepass == ShadowDarkenSpan);

constexpr const SpanFillerEntry& SpanFillerOf(SpanFiller which) {
  return kSpanFillerTable[static_cast<std::size_t>(which)];
}

}  // namespace varnel::pixel
