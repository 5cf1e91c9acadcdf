// Test support for the overlays: a tiny view's picture, PickBuffer and HandleMap, each with
// poisoned guard words before and after it that no overlay may touch.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/tiny_canvas.h"
#include "render/overlay_planes.h"

namespace varnel::test {

inline constexpr std::uint8_t kGuardByte = 0xA7;
// A PickBuffer entry with no identifier.
inline constexpr std::uint32_t kNothingPicked = 0xFFFFFFFFu;

struct OverlayCanvas {
  // Each vector starts as guard values throughout; the body then clears only the interior, with
  // all ones in the picks meaning no identifier.
  OverlayCanvas(int w, int h)
      : width(w),
        height(h),
        color(2 * kGuardWords + Pixels(), kGuardWord),
        pick(2 * kGuardWords + Pixels(), kGuardWord),
        handle_map(2 * kGuardWords + Pixels() / 4, kGuardByte) {
    std::fill(color.begin() + kGuardWords, color.end() - kGuardWords, 0u);
    std::fill(pick.begin() + kGuardWords, pick.end() - kGuardWords, 0xFFFFFFFFu);
    // One byte serves four pixels, rounded down: 61 x 45 = 2745 pixels get 686 bytes.
    std::fill(handle_map.begin() + kGuardWords, handle_map.end() - kGuardWords, std::uint8_t{0});
  }
  std::size_t Pixels() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

  render::OverlayPlanes Planes() {
    return {color.data() + kGuardWords, pick.data() + kGuardWords, handle_map.data() + kGuardWords, Pixels() / 4,
            width, height};
  }
  // Unchecked: x = width lands on the next row's first pixel, not in a guard.
  std::uint32_t& C(int x, int y) { return color[kGuardWords + static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& Pick(int x, int y) { return pick[kGuardWords + static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t* HandleMap() { return handle_map.data() + kGuardWords; }
  std::vector<std::uint32_t> ColourPlane() const { return {color.begin() + kGuardWords, color.end() - kGuardWords}; }
  std::vector<std::uint32_t> PickPlane() const { return {pick.begin() + kGuardWords, pick.end() - kGuardWords}; }

  bool GuardsIntact() const {
    // Walks both ends inward together; writes landing beyond the guards go unseen.
    for (std::size_t i = 0; i < kGuardWords; ++i) {
      if (color[i] != kGuardWord || color[color.size() - 1 - i] != kGuardWord) return false;
      if (pick[i] != kGuardWord || pick[pick.size() - 1 - i] != kGuardWord) return false;
      if (handle_map[i] != kGuardByte || handle_map[handle_map.size() - 1 - i] != kGuardByte) return false;
    }
    return true;
  }
  // One character per pixel: '.' where the picture is 0, '#' elsewhere.
  std::string Art() {
    std::string s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) s += C(x, y) == 0 ? '.' : '#';
      s += '\n';
    }
    return s;
  }
  // The pixels of the given colour, and those whose PickBuffer holds the given identifier.
  std::size_t Count(std::uint32_t colour) const {
    return static_cast<std::size_t>(std::count(color.begin() + kGuardWords, color.end() - kGuardWords, colour));
  }
  std::size_t PickCount(std::uint32_t id) const {
    return static_cast<std::size_t>(std::count(pick.begin() + kGuardWords, pick.end() - kGuardWords, id));
  }

  // Must stay declared before the vectors, whose initialisers call Pixels().
  int width, height;
  std::vector<std::uint32_t> color, pick;
  std::vector<std::uint8_t> handle_map;
};

}  // namespace varnel::test
