// Texture files: the raw or BMP conversion.

#include "mesh/texture_file.h"

#include "mesh/bmp_reader.h"

namespace varnel::mesh {

namespace {

constexpr std::size_t kRawBytes = static_cast<std::size_t>(kTexels) * 3;

// A raw picture: 512 x 512 pixels of blue, green, red, row by row from the top-left; bytes after
// them are ignored. A shorter image changes nothing (false).
bool ConvertRawImage(std::span<const std::uint8_t> image, TexelSpan texture) {
  if (image.size() < kRawBytes) return false;
  const std::uint8_t* p = image.data();
  for (int i = 0; i < kTexels; ++i, p += 3)
    texture[i] = p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
  return true;
}

}  // namespace

std::uint64_t LargestTextureFileBytes(std::span<const std::uint8_t> start) {
  // A file too short for a BMP header is short enough to read whatever it is.
  if (start.size() >= 2 && start[0] == 'B' && start[1] == 'M') return LargestBmpBytes(start).value_or(kRawTextureBytes);
  return kRawTextureBytes;
}

bool ConvertTextureImage(std::span<const std::uint8_t> image, TexelSpan texture) {
  if (image.size() >= 2 && image[0] == 'B' && image[1] == 'M') return ConvertBmpImage(image, texture);
  return ConvertRawImage(image, texture);
}

}  // namespace varnel::mesh
