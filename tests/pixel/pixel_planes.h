// Test support for the pixel and fur spans: the planes of a tiny view (the written ones between
// poisoned guard words), lights whose results are exact, and rows built in one line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pixel/fur_span.h"
#include "pixel/pixel_span_table.h"
#include "pixel/pixel_spans.h"
#include "platform/cpu.h"

namespace varnel::test {

using pixel::PixelEnd;
using pixel::PixelSpanRow;
using pixel::PixelTarget;

inline constexpr std::uint32_t kPlaneGuard = 0xDEADBEEFu;
inline constexpr std::size_t kPlaneGuardWords = 32;
inline constexpr float kFar = 60000.1f;

// width x height words between guard words.
template <class T>
struct GuardedPlane {
  GuardedPlane(std::size_t count, T fill) : words(kPlaneGuardWords, Guard()) {
    words.insert(words.end(), count, fill);
    words.insert(words.end(), kPlaneGuardWords, Guard());
  }
  static T Guard() {
    T guard;
    std::memcpy(&guard, &kPlaneGuard, sizeof guard);
    return guard;
  }
  T* data() { return words.data() + kPlaneGuardWords; }
  T& operator[](std::size_t p) { return data()[p]; }
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < kPlaneGuardWords; ++i) {
      std::uint32_t a, b;
      std::memcpy(&a, &words[i], 4);
      std::memcpy(&b, &words[words.size() - 1 - i], 4);
      if (a != kPlaneGuard || b != kPlaneGuard) return false;
    }
    return true;
  }
  std::vector<T> Inside() const { return {words.begin() + kPlaneGuardWords, words.end() - kPlaneGuardWords}; }
  std::vector<T> words;
};

// Light 0 shines along -z (from the viewer's side: a normal (0, 0, -1) gets d = 1) with the
// weights given; lights 1 and 2 have no colour at all, so every result is light 0's alone.
inline std::array<procedural::PixelLight, 3> OneLight(math::Vec4 diffuse, math::Vec4 ambient, math::Vec4 specular) {
  std::array<procedural::PixelLight, 3> l{};
  l[0] = {{0, 0, -1, 0}, diffuse, ambient, specular};
  l[1].direction = {1, 0, 0, 0};
  l[2].direction = {0, 1, 0, 0};
  return l;
}

// The planes of a width x height view, every pixel at the far depth.
struct PixelPlanes {
  PixelPlanes(int w, int h)
      : width(w),
        height(h),
        color(N(), 0u),
        own_depth(N(), kFar),
        nearest_depth(N(), kFar),
        depth_layers(4 * N(), kFar),
        layer_counts(N(), 0),
        fragment_first(N(), 0) {}
  std::size_t N() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
  std::size_t P(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x; }

  PixelTarget Target(raster::RasterRegion region = {}) {
    if (region == raster::RasterRegion{})
      region = {0, static_cast<std::int16_t>(height), 0, static_cast<std::int16_t>(width)};
    PixelTarget t;
    t.region = region;
    t.width = width;
    t.color = color.data();
    t.own_depth = own_depth.data();
    t.nearest_depth = nearest_depth.data();
    t.depth_layers = depth_layers.data();
    t.layer_counts = layer_counts.data();
    t.fragment_first = fragment_first.data();
    t.fragment_slots = fragment_slots.data();
    t.texture = texture.data();
    t.lights = lights.data();
    return t;
  }
  bool GuardsIntact() const { return color.GuardsIntact() && own_depth.GuardsIntact(); }

  int width, height;
  GuardedPlane<std::uint32_t> color;
  GuardedPlane<float> own_depth;
  std::vector<float> nearest_depth;
  std::vector<float> depth_layers;
  std::vector<std::uint8_t> layer_counts;
  std::vector<std::uint32_t> fragment_first;
  std::vector<float> fragment_slots;
  std::vector<std::uint32_t> texture = std::vector<std::uint32_t>(mesh::kTexels, 0u);
  std::array<procedural::PixelLight, 3> lights = OneLight({}, {}, {});
};

inline PixelEnd End(math::Vec4 normal, float u, float v, float z) { return {normal, u, v, z}; }

inline PixelSpanRow Row(int y, int x_a, PixelEnd a, int x_b, PixelEnd b, const PixelTarget& target) {
  PixelSpanRow r;
  r.x_a = x_a;
  r.x_b = x_b;
  r.y = y;
  r.a = a;
  r.b = b;
  r.target = &target;
  return r;
}

// The SSE4.1 variant runs only where the processor has it.
inline bool HasSse41() { return __builtin_cpu_supports("sse4.1"); }

}  // namespace varnel::test
