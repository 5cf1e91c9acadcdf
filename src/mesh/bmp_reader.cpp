// BMP header fields, placement and the size checks that keep every read inside the image.

#include "mesh/bmp_reader.h"

#include <algorithm>
#include <array>

#include "mesh/byte_cursor.h"

namespace varnel::mesh {

namespace {

// Little-endian header fields at fixed offsets, through the bounds-checked cursor: a field that
// does not lie wholly inside the image reads as 0 and latches the cursor's failure.
struct FieldReader {
  ByteCursor cursor;

  std::uint32_t U8(std::size_t at) {
    cursor.Seek(at);
    return cursor.U8();
  }
  std::uint32_t U16(std::size_t at) {
    cursor.Seek(at);
    return cursor.U16le();
  }
  std::uint32_t U32(std::size_t at) {
    cursor.Seek(at);
    return cursor.U32le();
  }
  bool failed() const { return cursor.failed(); }
};

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kWindowsInfoBytes = 40;
constexpr std::size_t kWindowsPaletteStart = kFileHeaderBytes + kWindowsInfoBytes;  // 54
constexpr std::size_t kCorePaletteStart = 26;

// The palette follows the info header, whose own size (the 32 bits at 14) says where it ends:
// 54 for the 40-byte header, 122 and 138 for the 108- and 124-byte ones. A size below the
// 40-byte header's or reaching past the image is not believed; the palette then starts at 54.
std::size_t WindowsPaletteStart(std::uint32_t info_bytes, std::size_t image_bytes) {
  if (info_bytes < kWindowsInfoBytes || info_bytes > image_bytes || image_bytes - info_bytes < kFileHeaderBytes)
    return kWindowsPaletteStart;
  return kFileHeaderBytes + info_bytes;
}

// The fixed pixel data offset: the palette start plus a full palette for 4 and 8 bits
// (118 and 1078 for Windows headers, 74 and 794 for core headers).
std::size_t FixedDataOffset(const BmpLayout& layout) {
  const std::size_t entries = layout.bits_per_pixel == 4 ? 16 : layout.bits_per_pixel == 8 ? 256 : 0;
  return layout.palette_start + entries * layout.palette_entry_bytes;
}

// The 16 or 256 palette colours; entries reaching past the image are 0.
std::array<std::uint32_t, 256> ReadPalette(std::span<const std::uint8_t> image, const BmpLayout& layout) {
  std::array<std::uint32_t, 256> palette{};
  ByteCursor cursor(image);
  cursor.Seek(layout.palette_start);
  const std::size_t entries = layout.bits_per_pixel == 4 ? 16 : 256;
  for (std::size_t i = 0; i < entries && cursor.remaining() >= layout.palette_entry_bytes; ++i) {
    std::uint32_t colour = 0;
    for (std::size_t k = 0; k < layout.palette_entry_bytes; ++k) colour |= static_cast<std::uint32_t>(cursor.U8()) << (8 * k);
    palette[i] = colour;
  }
  return palette;
}

}  // namespace

std::optional<BmpLayout> ReadBmpLayout(std::span<const std::uint8_t> image) {
  FieldReader fields{ByteCursor(image)};
  if (fields.U8(0) != 'B' || fields.U8(1) != 'M') return std::nullopt;
  BmpLayout layout;
  const bool core_header = fields.U8(24) != 0;
  if (core_header) {
    layout.width = fields.U16(18);
    layout.height = fields.U16(20);
    layout.bits_per_pixel = fields.U8(24);
    layout.palette_start = kCorePaletteStart;
    layout.palette_entry_bytes = 3;
  } else {
    layout.width = fields.U16(18);
    layout.height = fields.U16(22);
    layout.bits_per_pixel = fields.U8(28);
    layout.palette_start = WindowsPaletteStart(fields.U32(14), image.size());
    layout.palette_entry_bytes = 4;
  }
  const std::uint32_t header_data_offset = fields.U32(10);
  if (fields.failed()) return std::nullopt;
  const std::uint32_t bits = layout.bits_per_pixel;
  if (bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  if (layout.width == 0 || layout.height == 0) return std::nullopt;

  layout.data_offset = header_data_offset >= layout.palette_start && header_data_offset <= image.size()
                           ? header_data_offset
                           : FixedDataOffset(layout);
  // 64-bit sizes: a row is at most 65535 x 4 bytes and there are at most 65535 rows, so the
  // declared picture stays below 2^35 bytes.
  const std::uint64_t row_bytes = (static_cast<std::uint64_t>(layout.width) * bits + 7) / 8;
  const std::uint64_t stride = (row_bytes + 3) & ~std::uint64_t{3};
  const std::uint64_t end = layout.data_offset + stride * (layout.height - 1) + row_bytes;
  // Every declared row must be in the image (the last may lack its padding). This also holds
  // the plain size test, bytes per pixel x width x height < image size, since the data offset
  // is at least 26.
  if (end > image.size()) return std::nullopt;
  layout.row_stride = static_cast<std::size_t>(stride);
  return layout;
}

std::optional<std::uint64_t> LargestBmpBytes(std::span<const std::uint8_t> start) {
  FieldReader fields{ByteCursor(start)};
  if (fields.U8(0) != 'B' || fields.U8(1) != 'M') return std::nullopt;
  const bool core_header = fields.U8(24) != 0;
  const std::uint64_t width = fields.U16(18);
  const std::uint64_t height = core_header ? fields.U16(20) : fields.U16(22);
  std::uint64_t bits = core_header ? fields.U8(24) : fields.U8(28);
  const std::uint64_t header_data_offset = fields.U32(10);
  if (fields.failed()) return std::nullopt;
  if (bits != 4 && bits != 8 && bits != 24 && bits != 32) bits = 32;
  // The longest Windows header (138 bytes from 14) with a full palette of 256 four-byte entries.
  constexpr std::uint64_t kFurthestPalette = 14 + 138 + 256 * 4;
  const std::uint64_t stride = ((width * bits + 7) / 8 + 3) & ~std::uint64_t{3};
  return std::max(header_data_offset, kFurthestPalette) + stride * height;
}

bool ConvertBmpImage(std::span<const std::uint8_t> image, TexelSpan texels) {
  const std::optional<BmpLayout> found = ReadBmpLayout(image);
  if (!found) return false;
  const BmpLayout& layout = *found;
  const int columns = static_cast<int>(std::min<std::uint32_t>(layout.width, kTextureSize));
  const int rows = static_cast<int>(std::min<std::uint32_t>(layout.height, kTextureSize));
  std::uint32_t* texture = texels.data();
  // ReadBmpLayout has checked that every declared row lies inside the image; rows and columns
  // here stay below the declared ones.
  if (layout.bits_per_pixel == 4 || layout.bits_per_pixel == 8) {
    const std::array<std::uint32_t, 256> palette = ReadPalette(image, layout);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* row = image.data() + layout.data_offset + static_cast<std::size_t>(r) * layout.row_stride;
      std::uint32_t* out = texture + r * kTextureSize;
      if (layout.bits_per_pixel == 8) {
        for (int c = 0; c < columns; ++c) out[c] = palette[row[c]];
      } else {
        for (int c = 0; c < columns; ++c) {
          const std::uint8_t pair = row[c / 2];
          out[c] = palette[(c & 1) ? (pair & 0x0F) : (pair >> 4)];
        }
      }
    }
    return true;
  }
  const int pixel_bytes = static_cast<int>(layout.bits_per_pixel / 8);
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* row = image.data() + layout.data_offset + static_cast<std::size_t>(r) * layout.row_stride;
    // Half a turn: the file's first pixel lands on the texture's last texel.
    std::uint32_t* out = texture + (kTextureSize - 1 - r) * kTextureSize + (kTextureSize - 1);
    for (int c = 0; c < columns; ++c, row += pixel_bytes) {
      std::uint32_t texel = row[0] | (row[1] << 8) | (row[2] << 16);
      if (pixel_bytes == 4) texel |= static_cast<std::uint32_t>(row[3]) << 24;
      *(out - c) = texel;
    }
  }
  return true;
}

}  // namespace varnel::mesh
