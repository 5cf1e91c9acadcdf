// Texture files: the X command's dialog and read, and the raw or BMP conversion.

#include "mesh/texture_file.h"

#include <array>
#include <optional>
#include <string>

#include "app/system.h"
#include "mesh/bmp_reader.h"
#include "platform/files.h"

namespace varnel::mesh {

namespace {

constexpr std::array<platform::FileFilter, 3> kTextureFilters = {{
    {"raw file 512X512 (*.raw)", "*.raw"},
    {"bmp file (*.bmp)", "*.bmp"},
    {"All files (*.*)", "*.*"},
}};
constexpr std::size_t kRawBytes = static_cast<std::size_t>(kTexels) * 3;

// A raw picture: 512 x 512 pixels of blue, green, red, row by row from the top-left; bytes after
// them are ignored. A shorter image changes nothing.
void ConvertRawImage(std::span<const std::uint8_t> image, TextureImages& images) {
  if (image.size() < kRawBytes) return;
  const std::uint8_t* p = image.data();
  for (int i = 0; i < kTexels; ++i, p += 3)
    images.main_texture[i] = p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
}

}  // namespace

void LoadTextureFile(app::System& system) {
  const std::optional<std::string> path = system.platform.AskOpenFile(kTextureFilters, system.files.texture_file_name);
  if (!path) return;
  system.files.texture_file_name = *path;
  // The previous image goes before the next is read, so that a failed read leaves none held.
  system.files.texture_file_image = {};
  std::optional<platform::FileImage> image = platform::ReadWholeFile(system.memory, *path, kTextureFileSpareBytes);
  if (!image) {
    system.platform.ShowError(kTextureReadError);
    return;
  }
  system.files.texture_file_image = std::move(*image);
  system.platform.RequestRepaint();
  ConvertTextureImage(system.files.texture_file_image.view(), system.images);
}

void ConvertTextureImage(std::span<const std::uint8_t> image, TextureImages& images) {
  if (image.size() >= 2 && image[0] == 'B' && image[1] == 'M') {
    ConvertBmpImage(image, images);
    return;
  }
  ConvertRawImage(image, images);
}

}  // namespace varnel::mesh
