// The texture span rules written once for both of their callers: the SpanFillerTable entries
// 0..3 (texture_spans.cpp) and the texture set-up, which inlines the span of a known entry into
// its row walk (texture_filler.cpp). Internal to the rasteriser.
#pragma once

#include <cstdint>

#include "raster/raster_types.h"
#include "raster/span_clip.h"
#include "raster/texture_spans.h"

namespace varnel::raster::span_kernel {

inline constexpr std::uint32_t kIndexMask = mesh::kTexels - 1;

inline std::int32_t Texel(std::int32_t value) { return value >> fixed::kFraction8; }

// Entry 0: the texel (row t.v, column t.u) of maps.texture; steps by truncating division.
struct Plain {
  static constexpr bool kRoundTexture = false, kRoundDepth = false, kEnvironment = false;
  static std::uint32_t Pixel(const TextureMaps& m, std::int32_t tu, std::int32_t tv, std::int32_t, std::int32_t) {
    return m.texture[TexelIndex(Texel(tu), Texel(tv))];
  }
};

// Entry 1: the EnvironmentMap at row e.u + g_v, column e.v + g_h, with g_h = B(p - 1) - B(p + 1)
// and g_v = B(p - 512) - B(p + 512) around p = (row t.v, column t.u).
struct BumpEnvironment {
  static constexpr bool kRoundTexture = true, kRoundDepth = false, kEnvironment = true;
  static std::uint32_t Pixel(const TextureMaps& m, std::int32_t tu, std::int32_t tv, std::int32_t eu, std::int32_t ev) {
    const std::uint32_t p = TexelIndex(Texel(tu), Texel(tv));
    const std::uint8_t* b = m.bump_map;
    const int g_h = b[(p - 1) & kIndexMask] - b[(p + 1) & kIndexMask];
    const int g_v = b[(p - mesh::kTextureSize) & kIndexMask] - b[(p + mesh::kTextureSize) & kIndexMask];
    // The roles of e.u and e.v exchanged against modes 3 and 7.
    return m.environment_map[TexelIndex(Texel(ev) + g_h, Texel(eu) + g_v)];
  }
};

// Entry 2: the gradient signs opposite to entry 1's; E = EnvironmentMap at row e.v + g_h, column
// e.u + g_v; the pixel E times the MainTexture texel p; depth also stepped by rounded division.
struct BumpTexture {
  static constexpr bool kRoundTexture = true, kRoundDepth = true, kEnvironment = true;
  static std::uint32_t Pixel(const TextureMaps& m, std::int32_t tu, std::int32_t tv, std::int32_t eu, std::int32_t ev) {
    const std::uint32_t p = TexelIndex(Texel(tu), Texel(tv));
    const std::uint8_t* b = m.bump_map;
    const int g_h = b[(p + 1) & kIndexMask] - b[(p - 1) & kIndexMask];
    const int g_v = b[(p + mesh::kTextureSize) & kIndexMask] - b[(p - mesh::kTextureSize) & kIndexMask];
    return ModulateTexels(m.environment_map[TexelIndex(Texel(eu) + g_v, Texel(ev) + g_h)], m.texture[p]);
  }
};

// Entry 3: the EnvironmentMap (row e.v, column e.u) times the MainTexture (row t.v, column t.u).
struct DoubleTexture {
  static constexpr bool kRoundTexture = true, kRoundDepth = false, kEnvironment = true;
  static std::uint32_t Pixel(const TextureMaps& m, std::int32_t tu, std::int32_t tv, std::int32_t eu, std::int32_t ev) {
    return ModulateTexels(m.environment_map[TexelIndex(Texel(eu), Texel(ev))],
                          m.texture[TexelIndex(Texel(tu), Texel(tv))]);
  }
};

template <bool kRound>
inline std::int32_t StepOver(std::int32_t difference, std::int32_t length) {
  return kRound ? DivRoundNearest(difference, length) : fixed::DivTruncFast(difference, length);
}

// k steps added to a value; k is below the span's length, so each product stays within the
// difference it was divided from plus k/2, far inside 32 bits; formed in 64 bits all the same.
inline std::int32_t Advance(std::int32_t value, std::int64_t k, std::int32_t step) {
  return static_cast<std::int32_t>(value + k * step);
}

// The common span rules on row y (checked against the target's rows and the canvas), sides in
// either order: steps over the span, the left clip advancing every attribute by the clipped
// steps, the right clip at the width, one depth read per pixel and the kernel's texels only for
// pixels that pass.
template <class Kernel>
inline void DrawSpan(const TextureTarget& target, int y, int x_a, TextureAttributes a, int x_b, TextureAttributes b) {
  if (y < target.y_min || y >= target.y_max || y < 0 || y >= target.canvas.height) return;
  SpanColumns columns;
  if (!OrderAndClip(x_a, a, x_b, b, target.canvas.width, columns)) return;
  const std::int32_t length = columns.Length();
  const std::int32_t du = StepOver<Kernel::kRoundTexture>(b.tu - a.tu, length);
  const std::int32_t dv = StepOver<Kernel::kRoundTexture>(b.tv - a.tv, length);
  const std::int32_t dz = StepOver<Kernel::kRoundDepth>(b.z - a.z, length);
  std::int32_t deu = 0, dev = 0;
  if constexpr (Kernel::kEnvironment) {
    deu = StepOver<Kernel::kRoundTexture>(b.eu - a.eu, length);
    dev = StepOver<Kernel::kRoundTexture>(b.ev - a.ev, length);
  }
  if (columns.Skip() != 0) {
    const std::int64_t k = columns.Skip();
    a.tu = Advance(a.tu, k, du);
    a.tv = Advance(a.tv, k, dv);
    a.eu = Advance(a.eu, k, deu);
    a.ev = Advance(a.ev, k, dev);
    a.z = Advance(a.z, k, dz);
  }
  const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(target.canvas.width);
  std::uint32_t* color_row = target.canvas.color + offset;
  std::int32_t* depth_row = target.canvas.depth + offset;
  const TextureMaps maps = target.maps;
  std::int32_t tu = a.tu, tv = a.tv, eu = a.eu, ev = a.ev, z = a.z;
  const int x_end = columns.End();
  for (int x = columns.Begin(); x < x_end; ++x) {
    if (z < depth_row[x]) {
      depth_row[x] = z;
      color_row[x] = Kernel::Pixel(maps, tu, tv, eu, ev);
    }
    tu += du;
    tv += dv;
    eu += deu;
    ev += dev;
    z += dz;
  }
}

}  // namespace varnel::raster::span_kernel
