// The SpanFillerTable: the 14 span operations chosen per drawing model, in one table indexed by
// SpanFiller. Spans follow one of three contracts: the texture spans of the textured models (built
// in raster), the pre-pass spans walked by the PrepassWalker, and the per-pixel lighting spans,
// whose entries name their row of the per-pixel span table (pixel_span_table.h), which holds
// their SSE4.1 forms and scalar twins and through which they are dispatched. The drawing models'
// rows (render/drawing_models.h) name their entries.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pixel/pixel_span_table.h"
#include "pixel/prepass_spans.h"
#include "raster/float_depth_walker.h"
#include "raster/texture_spans.h"

namespace varnel::pixel {

using raster::BumpEnvironmentSpan;
using raster::BumpTextureSpan;
using raster::DoubleTextureSpan;
using raster::PlainTextureSpan;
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

struct SpanFillerEntry {
  const char* name;
  SpanContract contract;
  TextureSpan texture = nullptr;         // contract Texture
  PrepassSpan prepass = nullptr;         // contract Prepass
  PixelModel pixel = PixelModel::Phong;  // contract Pixel: the span's row of kPixelSpanTable
};

inline constexpr std::array<SpanFillerEntry, kSpanFillerCount> kSpanFillerTable = {{
    {"plain texture span", SpanContract::Texture, PlainTextureSpan},                          // 0: modes 3 and 5
    {"bump-mapped environment span", SpanContract::Texture, BumpEnvironmentSpan},             // 1: mode 4
    {"bump and texture span", SpanContract::Texture, BumpTextureSpan},                        // 2: mode 8
    {"double texture span", SpanContract::Texture, DoubleTextureSpan},                        // 3: mode 7
    {"FourLayerDepthSpan", SpanContract::Prepass, nullptr, FourLayerDepthSpan},               // 4: mode 19 pre-pass
    {"PeeledLayerSpan", SpanContract::Pixel, nullptr, nullptr, PixelModel::PeeledLayer},      // 5: mode 20
    {"WeightedLayerSpan", SpanContract::Pixel, nullptr, nullptr, PixelModel::WeightedLayer},  // 6: mode 19
    {"TexturedGlassSpan", SpanContract::Pixel, nullptr, nullptr, PixelModel::TexturedGlass},  // 7: mode 18
    {"GlassSpan", SpanContract::Pixel, nullptr, nullptr, PixelModel::Glass},                  // 8: mode 17
    {"NearestDepthSpan", SpanContract::Prepass, nullptr, NearestDepthSpan},                   // 9: pre-pass 15..18, 21, 100
    {"CoverageCountSpan", SpanContract::Prepass, nullptr, CoverageCountSpan},                 // 10: mode 20 pre-pass
    {"TexturedPhongSpan", SpanContract::Pixel, nullptr, nullptr, PixelModel::TexturedPhong},  // 11: mode 16
    {"ShadowDarkenSpan", SpanContract::Prepass, nullptr, ShadowDarkenSpan},                   // 12: mode 0 shadow
    {"PhongSpan", SpanContract::Pixel, nullptr, nullptr, PixelModel::Phong},                  // 13: mode 15
}};
static_assert(kSpanFillerTable.size() == static_cast<std::size_t>(SpanFiller::Phong) + 1);

static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::PlainTexture)].texture == PlainTextureSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::BumpEnvironment)].texture == BumpEnvironmentSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::BumpTexture)].texture == BumpTextureSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::DoubleTexture)].texture == DoubleTextureSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::FourLayerDepth)].prepass == FourLayerDepthSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::NearestDepth)].prepass == NearestDepthSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::CoverageCount)].prepass == CoverageCountSpan);
static_assert(kSpanFillerTable[static_cast<std::size_t>(SpanFiller::ShadowDarken)].prepass == ShadowDarkenSpan);

// Each per-pixel entry names the row of its own span.
constexpr bool PixelEntriesNameTheirRows() {
  for (const SpanFillerEntry& e : kSpanFillerTable)
    if (e.contract == SpanContract::Pixel && std::string_view(e.name) != PixelSpanEntryOf(e.pixel).name) return false;
  return true;
}
static_assert(PixelEntriesNameTheirRows());

constexpr const SpanFillerEntry& SpanFillerOf(SpanFiller which) {
  return kSpanFillerTable[static_cast<std::size_t>(which)];
}

}  // namespace varnel::pixel
