// Fur rendering: the FurLayers, and the FurWalker that hands each row of a face to the FurSpan.

#include "pixel/fur.h"

#include <algorithm>
#include <cassert>

#include "pixel/attribute_walker.h"
#include "pixel/pixel_spans.h"

namespace varnel::pixel {

namespace {

inline constexpr std::uint16_t kFurSeed = 0x83A4;

float FurCoordinate(std::int16_t c) { return std::clamp(static_cast<float>(c), 0.0f, 512.0f); }

}  // namespace

void MakeFurLayers(std::span<std::uint8_t> layers, math::Rng16& rng) {
  assert(layers.size() >= kFurLayerCount * kFurLayerBytes);
  for (int layer = 0; layer < kFurLayerCount; ++layer) {
    // Restarting from the same seed makes the layers independent of the caller's rng state and of
    // each other; they differ only through the bound layer - 4. The caller's rng is left advanced
    // by the last layer.
    rng.state = kFurSeed;
    std::uint8_t* out = layers.data() + static_cast<std::size_t>(layer) * kFurLayerBytes;
    for (std::size_t i = 0; i < kFurLayerBytes; ++i) out[i] = static_cast<std::uint8_t>(rng(0, layer - 4));
  }
}

void FurWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], FurSpanFn span,
               const FurTarget& target) {
  // The x step is truncated toward zero, so columns can differ from the AttributeWalker's: dx = 2
  // over dy = 3 steps 682 here, 683 when rounded.
  WalkSpanRows<walk::XStep::Truncated, FurSpanRow>(points, ends, target, span);
}

void DrawFurFace(const raster::RasterScene& scene, const raster::PreparedFace& face) {
  if (scene.fur_layers == nullptr || scene.lights == nullptr) return;
  // The depth buffer is read as floats, so the scene must hold float depth here, matching the
  // float_depth given to the ends below. The target only borrows the scene's arrays.
  const FurTarget target{face.region,      scene.width,
                         scene.color,      static_cast<float*>(scene.depth),
                         scene.fur_layers, scene.lights->table.data()};
  PixelEnd ends[3];
  for (int k = 0; k < 3; ++k) {
    const math::Vec3& n = face.normals[k];
    ends[k] = {
        {n.x, n.y, n.z, 0.0f}, FurCoordinate(face.texture[k].u), FurCoordinate(face.texture[k].v), face.float_depth[k]};
  }
  FurWalker(face.points, ends, ChooseFurSpan(scene.sse42), target);
}

}  // namespace varnel::pixel
