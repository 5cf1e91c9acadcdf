// The size of every texture picture: 512 x 512 texels, row-major, 512 texels per row; texel
// (column c, row r) is entry 512 r + c.
#pragma once

#include <cstdint>
#include <span>

namespace varnel::mesh {

inline constexpr int kTextureSize = 512;
inline constexpr int kTexels = kTextureSize * kTextureSize;

// A whole 512 x 512 picture of 32-bit texels (blue in the lowest byte).
using TexelSpan = std::span<std::uint32_t, kTexels>;

}  // namespace varnel::mesh
