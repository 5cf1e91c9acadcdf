// BMP pictures of 4, 8, 24 and 32 bits per pixel copied over the MainTexture. The file comes from
// the user: every byte read lies inside the image, and a header that announces more pixel bytes
// than the image holds leaves the texture untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "mesh/texture_size.h"

namespace varnel::mesh {

// Where a BMP's pixels lie, from its header. A Windows header (byte 24 is 0) gives the width at
// 18, the height at 22 (16 bits each), the bits per pixel at 28 and 4-byte palette entries right
// after the info header (from 14 + its size at 14: 54, 122 or 138); a core header (byte 24 is
// not 0) the width at 18, the height at 20, the bits at 24 and 3-byte entries from 26.
struct BmpLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bits_per_pixel = 0;      // 4, 8, 24 or 32
  std::size_t palette_start = 0;
  std::size_t palette_entry_bytes = 0;   // 4 (Windows) or 3 (core)
  std::size_t data_offset = 0;           // the first file row
  std::size_t row_stride = 0;            // a file row's bytes rounded up to a multiple of 4
};

// The layout of a BMP image (starting with "BM") this system can use; nothing when the header
// is cut short, the bits per pixel are not 4, 8, 24 or 32, the picture is empty, or the rows it
// declares (every row from the data offset, the last one without its padding) do not fit in the
// image. The pixel data starts at the header's own data offset (the 32 bits at 10) when that lies
// between the palette start and the end of the image, so that shorter palettes and colour masks
// show right; otherwise at the fixed offset: 54 or 26 for 24 and 32 bits, after a full palette
// of 16 or 256 entries for 4 and 8 bits.
std::optional<BmpLayout> ReadBmpLayout(std::span<const std::uint8_t> image);

// The most bytes of a BMP this system can use, from the start of its file (the first 30 bytes;
// fewer: a file too short to be one): the header's data offset (or the furthest a header and a
// palette reach, when that is more) and every declared row at the declared bits per pixel (32
// where the bits are none this system reads). Bytes past that are never read, so a longer file
// is not a picture to read (a file of dozens of gigabytes whose header says a few megabytes).
// Nothing for a start that is not a BMP's.
std::optional<std::uint64_t> LargestBmpBytes(std::span<const std::uint8_t> start);

// Copies a usable BMP into the texture (the MainTexture) and returns true; returns false and changes nothing
// for an image ReadBmpLayout refuses. Only min(width, 512) columns of min(height, 512) rows are
// copied; other texels keep their values. 4- and 8-bit rows go to texture rows 0, 1, ... from
// column 0 as palette colours (the high 4 bits first; a 4-byte entry also gives the fourth byte;
// entries beyond the image read as 0); 24- and 32-bit pixels of file row r, column c go to
// texture row 511 - r, column 511 - c (24 bits with a fourth byte of 0, 32 bits all four).
bool ConvertBmpImage(std::span<const std::uint8_t> image, TexelSpan texture);

}  // namespace varnel::mesh
