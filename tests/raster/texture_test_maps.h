// Test support for the textured fillers: 512 x 512 maps whose texels tell which index was read.
#pragma once

#include <cstdint>
#include <vector>

#include "procedural/images.h"
#include "raster/texture_spans.h"

namespace varnel::test {

// A texel that names its own index: bytes 2 + i mod 200, 2 + (i / 200) mod 200, 2 + i / 40000
// and 0x7F. Every byte is at least 2, so the code survives a modulation by white (each byte one
// less) and stays distinct.
constexpr std::uint32_t Code(std::uint32_t i) {
  return (2 + i % 200) | (2 + i / 200 % 200) << 8 | (2 + i / 40000) << 16 | 0x7Fu << 24;
}
// The index a Code texel names; offset 1 undoes a modulation by white.
constexpr std::uint32_t Decode(std::uint32_t c, std::uint32_t offset = 0) {
  const std::uint32_t b0 = (c & 0xFFu) + offset, b1 = ((c >> 8) & 0xFFu) + offset, b2 = ((c >> 16) & 0xFFu) + offset;
  return (b0 - 2) + (b1 - 2) * 200 + (b2 - 2) * 40000;
}
static_assert(Decode(Code(262143)) == 262143 && Decode(Code(0)) == 0 && Decode(Code(40199)) == 40199);

// The per-byte product of two texels over 256, written out byte by byte.
constexpr std::uint32_t ModulateReference(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) out |= ((((a >> s) & 0xFFu) * ((b >> s) & 0xFFu)) >> 8) << s;
  return out;
}

constexpr std::uint32_t Index(int column, int row) { return static_cast<std::uint32_t>(row * 512 + column); }

struct TestMaps {
  std::vector<std::uint32_t> texture = std::vector<std::uint32_t>(mesh::kTexels);
  std::vector<std::uint32_t> environment = std::vector<std::uint32_t>(mesh::kTexels);
  std::vector<std::uint8_t> bumps = std::vector<std::uint8_t>(mesh::kTexels, 100);  // flat

  // Both colour maps coded (Code), or one of them a single colour.
  TestMaps() {
    for (std::uint32_t i = 0; i < mesh::kTexels; ++i) texture[i] = environment[i] = Code(i);
  }
  void FillTexture(std::uint32_t c) { texture.assign(mesh::kTexels, c); }
  void FillEnvironment(std::uint32_t c) { environment.assign(mesh::kTexels, c); }
  raster::TextureMaps Maps() const { return {texture.data(), bumps.data(), environment.data()}; }
};

}  // namespace varnel::test
