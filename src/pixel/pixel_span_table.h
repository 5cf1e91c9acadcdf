// The per-pixel span table: for each model lit per pixel (RenderModes 15..20) its pixel span,
// the reference data its visibility test reads and whether it samples the MainTexture.
#pragma once

#include <array>
#include <cstdint>

#include "pixel/pixel_spans.h"

namespace varnel::pixel {

// The models in RenderMode order, from kFirstPixelMode.
enum class PixelModel : std::uint8_t {
  Phong = 0,          // 15 "Real Phongs Shading"
  TexturedPhong = 1,  // 16 "Tex. with bilinear filtering + Phong"
  Glass = 2,          // 17 "Glass like rendering"
  TexturedGlass = 3,  // 18 "Glass + texture mapping rendering"
  WeightedLayer = 4,  // 19 "Weighted transparency"
  PeeledLayer = 5,    // 20 "Depth peeling transparency"
};
inline constexpr int kFirstPixelMode = 15;
inline constexpr int kPixelModelCount = 6;

// Which plane a model's visibility test reads (the PixelTarget fields of that name).
enum class PixelReference : std::uint8_t {
  NearestDepth,   // the AuxBuffer's pre-pass depths: nearest_depth
  OwnDepth,       // the DepthBuffer, tested and written: own_depth
  FourLayers,     // the DepthBuffer's four layers of the pre-pass: depth_layers
  FragmentLists,  // the LayerCounts, the AuxBuffer's list addresses and the FragmentStore
};

struct PixelSpanEntry {
  const char* name;
  PixelSpan sse41;   // the span of processors with SSE4.1 (every one that offers these models)
  PixelSpan scalar;  // the same span in scalar arithmetic, byte for byte
  PixelReference reference;
  bool reads_texture;  // samples the MainTexture
};

inline constexpr std::array<PixelSpanEntry, kPixelModelCount> kPixelSpanTable = {{
    {"PhongSpan", PhongSpan, scalar::PhongSpan, PixelReference::NearestDepth, false},                         // 15
    {"TexturedPhongSpan", TexturedPhongSpan, scalar::TexturedPhongSpan, PixelReference::OwnDepth, true},      // 16
    {"GlassSpan", GlassSpan, scalar::GlassSpan, PixelReference::NearestDepth, false},                         // 17
    {"TexturedGlassSpan", TexturedGlassSpan, scalar::TexturedGlassSpan, PixelReference::NearestDepth, true},  // 18
    {"WeightedLayerSpan", WeightedLayerSpan, scalar::WeightedLayerSpan, PixelReference::FourLayers, true},    // 19
    {"PeeledLayerSpan", PeeledLayerSpan, scalar::PeeledLayerSpan, PixelReference::FragmentLists, true},       // 20
}};
static_assert(kPixelSpanTable.size() == static_cast<std::size_t>(PixelModel::PeeledLayer) + 1);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::Phong)].sse41 == PhongSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::TexturedPhong)].sse41 == TexturedPhongSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::Glass)].sse41 == GlassSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::TexturedGlass)].sse41 == TexturedGlassSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::WeightedLayer)].sse41 == WeightedLayerSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::PeeledLayer)].sse41 == PeeledLayerSpan);

// Whether a RenderMode is one of the models of this table.
constexpr bool IsPixelModel(int render_mode) {
  return render_mode >= kFirstPixelMode && render_mode < kFirstPixelMode + kPixelModelCount;
}

// The entry of a RenderMode 15..20.
constexpr const PixelSpanEntry& PixelSpanEntryOf(int render_mode) {
  return kPixelSpanTable[static_cast<std::size_t>(render_mode - kFirstPixelMode)];
}

// The span a worker uses: the SSE4.1 one where the processor has it (chosen once, at start-up).
constexpr PixelSpan ChoosePixelSpan(const PixelSpanEntry& entry, bool has_sse41) {
  return has_sse41 ? entry.sse41 : entry.scalar;
}

}  // namespace varnel::pixel
