// The X command's dialog, read and conversion.

#include "app/texture_loading.h"

#include <array>
#include <optional>
#include <string>

#include "app/system.h"
#include "mesh/texture_file.h"
#include "platform/files.h"

namespace varnel::app {

namespace {

constexpr std::array<platform::FileFilter, 3> kTextureFilters = {{
    {"raw file 512X512 (*.raw)", "*.raw"},
    {"bmp file (*.bmp)", "*.bmp"},
    {"All files (*.*)", "*.*"},
}};

}  // namespace

std::span<const platform::FileFilter> TextureFileFilters() { return kTextureFilters; }

void LoadTextureFile(System& system) {
  const std::optional<std::string> path = system.platform.AskOpenFile(kTextureFilters, system.files.texture_file_name);
  if (!path) return;
  LoadTextureFileFrom(system, *path);
}

void LoadTextureFileFrom(System& system, const std::string& path) {
  system.files.texture_file_name = path;
  // The previous image goes before the next is read, so that a failed read leaves none held.
  system.files.texture_file_image = {};
  std::optional<platform::FileImage> image =
      platform::ReadWholeFile(system.memory, path, mesh::kTextureFileSpareBytes);
  if (!image) {
    system.platform.ShowError(mesh::kTextureReadError);
    return;
  }
  system.files.texture_file_image = std::move(*image);
  system.platform.RequestRepaint();
  mesh::ConvertTextureImage(system.files.texture_file_image.view(), system.images.main_texture);
}

}  // namespace varnel::app
