// Test support for the fillers: a tiny colour and depth canvas with poisoned guard words before
// and after each plane, which no filler may touch.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "raster/raster_types.h"

namespace varnel::test {

inline constexpr std::uint32_t kGuardWord = 0xDEADBEEFu;
inline constexpr std::size_t kGuardWords = 64;

template <class Depth>
struct TinyCanvas {
  TinyCanvas(int w, int h, std::uint32_t colour_fill, Depth depth_fill)
      : width(w),
        height(h),
        color(kGuardWords * 2 + static_cast<std::size_t>(w) * h, kGuardWord),
        depth(kGuardWords * 2 + static_cast<std::size_t>(w) * h) {
    std::fill(color.begin() + kGuardWords, color.end() - kGuardWords, colour_fill);
    std::uint32_t guard = kGuardWord;
    Depth guard_depth;
    std::memcpy(&guard_depth, &guard, sizeof guard_depth);
    std::fill(depth.begin(), depth.end(), guard_depth);
    std::fill(depth.begin() + kGuardWords, depth.end() - kGuardWords, depth_fill);
  }
  int width, height;
  std::vector<std::uint32_t> color;
  std::vector<Depth> depth;

  std::uint32_t* Color() { return color.data() + kGuardWords; }
  Depth* Depths() { return depth.data() + kGuardWords; }
  std::uint32_t& C(int x, int y) { return Color()[static_cast<std::size_t>(y) * width + x]; }
  Depth& D(int x, int y) { return Depths()[static_cast<std::size_t>(y) * width + x]; }

  // True when every guard word is still the poison.
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < kGuardWords; ++i) {
      if (color[i] != kGuardWord || color[color.size() - 1 - i] != kGuardWord) return false;
      std::uint32_t a, b;
      std::memcpy(&a, &depth[i], 4);
      std::memcpy(&b, &depth[depth.size() - 1 - i], 4);
      if (a != kGuardWord || b != kGuardWord) return false;
    }
    return true;
  }
  // The picture as one character per pixel: '.' for the fill colour, '#' otherwise.
  std::string Art(std::uint32_t fill) {
    std::string s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) s += C(x, y) == fill ? '.' : '#';
      s += '\n';
    }
    return s;
  }
};

struct IntTinyCanvas : TinyCanvas<std::int32_t> {
  IntTinyCanvas(int w, int h) : TinyCanvas(w, h, 0u, 1280000) {}
  raster::IntCanvas Canvas() { return {Color(), Depths(), width, height}; }
};

struct FloatTinyCanvas : TinyCanvas<float> {
  FloatTinyCanvas(int w, int h) : TinyCanvas(w, h, 0u, 60000.1f) {}
  raster::FloatCanvas Canvas() { return {Color(), Depths(), width, height}; }
};

// The Art of the triangle (0,0) (4,0) (0,4) on a 6 x 6 canvas: rows 0..3, each span one pixel
// shorter than the row above; row 4, the bottom vertex's, is never drawn.
inline constexpr const char* kTinyTriangleArt =
    "####..\n"
    "###...\n"
    "##....\n"
    "#.....\n"
    "......\n"
    "......\n";

inline raster::PackedPoint P(int x, int y) { return {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x)}; }

}  // namespace varnel::test
