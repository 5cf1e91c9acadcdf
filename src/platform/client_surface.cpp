// The shared client-area surface: blits, window text and PNG screenshots.

#include "platform/client_surface.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/files.h"

namespace varnel::platform {

// Keeps a top-down pixel buffer whose row length is the current width, so a pixel sits at y *
// width_ + x. Blits and text clip against the current size and write straight into that buffer;
// the parallel copy goes through the same blit in strips of rows. The PNG writer reads the pixels
// back through At. Resizing replaces the buffer, so pointers taken from pixels() earlier no longer
// hold.
void ClientSurface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<std::uint32_t> next(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < std::min(height, height_); ++y)
    std::copy_n(&pixels_[static_cast<std::size_t>(y) * width_], std::min(width, width_),
                &next[static_cast<std::size_t>(y) * width]);
  // The old width_ and height_ must last until here, since the copy above finds the old rows with
  // them.
  pixels_ = std::move(next);
  width_ = width;
  height_ = height;
}

void ClientSurface::StretchBlit(const ImageView& picture, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const int x_begin = std::max(x, 0), x_end = std::min(x + width, width_);
  const int y_begin = std::max(y, 0), y_end = std::min(y + height, height_);
  // A rectangle wholly off the surface (a panel right of a client shrunk below the layout's
  // width) copies nothing rather than a negative length.
  if (x_begin >= x_end || y_begin >= y_end) return;
  for (int dy = y_begin; dy < y_end; ++dy) {
    const int sy = static_cast<int>(static_cast<long long>(dy - y) * picture.height / height);
    const std::uint32_t* src = picture.pixels + static_cast<std::size_t>(sy) * picture.row_length;
    std::uint32_t* dst = &pixels_[static_cast<std::size_t>(dy) * width_];
    if (width == picture.width) {
      std::copy(src + (x_begin - x), src + (x_end - x), dst + x_begin);
      continue;
    }
    // Source column (dx - x) picture.width / width, stepped along the row: the quotient and
    // remainder of each column's product follow from the last's without a division.
    const long long step = picture.width / width, step_rest = picture.width % width;
    const long long first = static_cast<long long>(x_begin - x) * picture.width;
    long long column = first / width, rest = first % width;
    for (int dx = x_begin; dx < x_end; ++dx) {
      dst[dx] = src[column];
      column += step;
      rest += step_rest;
      if (rest >= width) {
        rest -= width;
        ++column;
      }
    }
  }
}

void ClientSurface::CopyOnWorkers(const ImageView& picture, int x, int y, Workers& workers) {
  if (picture.width <= 0 || picture.height <= 0) return;
  const auto rows = static_cast<std::uint32_t>(picture.height);
  workers.FanOut(
      [&](std::uint32_t i) {
        const int begin = static_cast<int>(FanOutShare(rows, i)), end = static_cast<int>(FanOutShare(rows, i + 1));
        if (begin >= end) return;
        const ImageView part{picture.pixels + static_cast<std::size_t>(begin) * picture.row_length, picture.width,
                             end - begin, picture.row_length};
        // Source and target heights match, so the strip's rows map one to one.
        StretchBlit(part, x, y + begin, picture.width, end - begin);
      },
      0);
}

void ClientSurface::WriteText(int x, int y, std::string_view text, int scale) {
  constexpr std::uint32_t kInk = 0x00000000, kPaper = 0x00FFFFFF;
  scale = std::max(scale, 1);
  // Each glyph pixel is a scale x scale square: a glyph row is drawn once across the clipped
  // columns, stepping the glyph column by a counter rather than a division per window pixel (the
  // top band's name is written every frame), then copied to the rows that repeat it.
  for (unsigned char c : text) {
    const auto& glyph = (*font_)[c];
    const int x_begin = std::max(x, 0), x_end = std::min(x + 8 * scale, width_);
    const int first_column = x_begin > x ? (x_begin - x) / scale : 0;
    const int first_across = x_begin > x ? (x_begin - x) % scale : 0;
    for (int r = 0, py = y; r < 16 && x_begin < x_end; ++r) {
      const std::uint32_t* drawn = nullptr;
      for (int repeat = 0; repeat < scale; ++repeat, ++py) {
        if (py < 0 || py >= height_) continue;
        std::uint32_t* row = &pixels_[static_cast<std::size_t>(py) * width_];
        if (drawn) {
          std::copy(drawn + x_begin, drawn + x_end, row + x_begin);
          continue;
        }
        for (int px = x_begin, k = first_column, across = first_across; px < x_end; ++px) {
          row[px] = (glyph[r] & (0x80 >> k)) ? kInk : kPaper;
          if (++across == scale) {
            across = 0;
            ++k;
          }
        }
        drawn = row;
      }
    }
    x += 8 * scale;
  }
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The PNG bytes of the picture, or nothing when libpng fails.
std::optional<std::vector<std::uint8_t>> EncodePng(const ImageView& picture) {
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* line = picture.pixels + static_cast<std::size_t>(y) * picture.row_length;
    for (int x = 0; x < picture.width; ++x) {
      row[3 * x + 0] = static_cast<png_byte>(line[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(line[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(line[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

std::string WritePng(const ImageView& picture, const std::string& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = EncodePng(picture);
  if (!bytes) return "the picture cannot be encoded";
  return ReplaceFile(path, *bytes);
}

bool WritePng(const ClientSurface& surface, const std::string& path) {
  return WritePng(ImageView{surface.pixels(), surface.width(), surface.height(), surface.width()}, path).empty();
}

}  // namespace varnel::platform
