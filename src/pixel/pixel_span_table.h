// The per-pixel span table: for each pixel span of the models lit per pixel its SSE4.1 form and
// scalar twin, the reference data its visibility test reads and whether it samples the
// MainTexture. The drawing models' rows (render/drawing_models.h) name their entries.
#pragma once

#include <array>
#include <cstdint>

#include "pixel/pixel_spans.h"

namespace varnel::pixel {

// The entries, by the span's model.
enum class PixelModel : std::uint8_t {
  Phong = 0,          // "Real Phongs Shading"
  TexturedPhong = 1,  // "Tex. with bilinear filtering + Phong"
  Glass = 2,          // "Glass like rendering"
  TexturedGlass = 3,  // "Glass + texture mapping rendering"
  WeightedLayer = 4,  // "Weighted transparency"
  PeeledLayer = 5,    // "Depth peeling transparency"
};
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
    {"PhongSpan", PhongSpan, scalar::PhongSpan, PixelReference::NearestDepth, false},
    {"TexturedPhongSpan", TexturedPhongSpan, scalar::TexturedPhongSpan, PixelReference::OwnDepth, true},
    {"GlassSpan", GlassSpan, scalar::GlassSpan, PixelReference::NearestDepth, false},
    {"TexturedGlassSpan", TexturedGlassSpan, scalar::TexturedGlassSpan, PixelReference::NearestDepth, true},
    {"WeightedLayerSpan", WeightedLayerSpan, scalar::WeightedLayerSpan, PixelReference::FourLayers, true},
    {"PeeledLayerSpan", PeeledLayerSpan, scalar::PeeledLayerSpan, PixelReference::FragmentLists, true},
}};
static_assert(kPixelSpanTable.size() == static_cast<std::size_t>(PixelModel::PeeledLayer) + 1);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::Phong)].sse41 == PhongSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::TexturedPhong)].sse41 == TexturedPhongSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::Glass)].sse41 == GlassSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::TexturedGlass)].sse41 == TexturedGlassSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::WeightedLayer)].sse41 == WeightedLayerSpan);
static_assert(kPixelSpanTable[static_cast<std::size_t>(PixelModel::PeeledLayer)].sse41 == PeeledLayerSpan);

constexpr const PixelSpanEntry& PixelSpanEntryOf(PixelModel model) {
  return kPixelSpanTable[static_cast<std::size_t>(model)];
}

// The span a worker uses: the SSE4.1 one on the processor path with SSE4.2 (decided once, at
// start-up), else its scalar twin.
constexpr PixelSpan ChoosePixelSpan(const PixelSpanEntry& entry, bool sse42) {
  return sse42 ? entry.sse41 : entry.scalar;
}

}  // namespace varnel::pixel
