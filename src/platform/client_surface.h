// The client area of the window as 32-bit pixels (blue in the lowest byte), shared by both
// backends: the desktop shows it in the window, the headless backend only keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workers.h"

namespace varnel::platform {

// A read-only view of a top-down 32-bit picture with rows row_length pixels apart.
struct ImageView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int row_length = 0;
};

using Glyphs = std::array<std::array<std::uint8_t, 16>, 256>;

class ClientSurface {
 public:
  explicit ClientSurface(const Glyphs& font) : font_(&font) {}

  // Keeps the contents that still fit; new pixels are black.
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint32_t* pixels() const { return pixels_.data(); }
  std::uint32_t* pixels() { return pixels_.data(); }
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Nearest-neighbour stretch of the picture onto the rectangle, clipped to the surface.
  void StretchBlit(const ImageView& picture, int x, int y, int width, int height);
  // The picture 1:1 at (x, y), its rows copied by the four fan-out workers (a quarter each,
  // disjoint rows of the surface), clipped to the surface: a picture whose lines the workers have
  // just written is copied where they are rather than pulled over to one thread.
  void CopyOnWorkers(const ImageView& picture, int x, int y, Workers& workers);
  // 8 x 16 glyphs, black on white, clipped to the surface.
  void WriteText(int x, int y, std::string_view text, int scale = 1);

 private:
  const Glyphs* font_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Writes the picture as an 8-bit RGB PNG file, whole or not at all (see ReplaceFile). Returns the
// empty string on success, else why it was not written.
std::string WritePng(const ImageView& picture, const std::string& path);
// The same for the whole surface; false when the file was not written.
bool WritePng(const ClientSurface& surface, const std::string& path);

}  // namespace varnel::platform
