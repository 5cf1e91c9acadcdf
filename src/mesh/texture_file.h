// Texture files: a raw 512 x 512 x 3-byte picture or a BMP of 4, 8, 24 or 32 bits per pixel,
// converted into a texture. Pure: bytes in, texels out; the shell asks for the file and reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "mesh/texture_size.h"

namespace varnel::mesh {

// The message box text for a texture file that cannot be opened, sized or read.
inline constexpr std::string_view kTextureReadError = "Not an RAW 512X512 file or read error.";
// Zeroed room held after the bytes of a texture file image.
inline constexpr std::size_t kTextureFileSpareBytes = 4000;

// The bytes of a raw picture: 512 x 512 texels of 3 bytes.
inline constexpr std::uint64_t kRawTextureBytes = 512 * 512 * 3;
// How much of a file's start LargestTextureFileBytes looks at.
inline constexpr std::size_t kTextureFileStartBytes = 30;
// The longest texture file worth reading, from its start: a raw picture is kRawTextureBytes
// (ConvertTextureImage reads no more), a BMP as long as its header says (LargestBmpBytes).
std::uint64_t LargestTextureFileBytes(std::span<const std::uint8_t> start);

// Writes the picture into the texture and returns true; pictures it cannot use leave the texture
// unchanged and return false. An image not starting with "BM" is raw: at least 786432 bytes,
// texel i = (byte 3i, 3i + 1, 3i + 2) as blue, green, red with a fourth byte of 0. Otherwise it
// is a BMP (ConvertBmpImage). Reads only inside the span.
bool ConvertTextureImage(std::span<const std::uint8_t> image, TexelSpan texture);

}  // namespace varnel::mesh
