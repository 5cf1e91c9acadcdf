// Reading object files. (First version: the start-up read of the whole file; the format checks
// and the M / N loads follow with the readers.)

#include "mesh/object_file.h"

#include <array>

#include "app/system.h"

namespace varnel::mesh {

namespace {

constexpr std::array<platform::FileFilter, 3> kObjectFilters = {{
    {"3ds objects (*.3ds)", "*.3ds"},
    {"asc objects (*.asc)", "*.asc"},
    {"All files (*.*)", "*.*"},
}};

constexpr char kReadError[] = "Not an 3d object file or read error.";

[[noreturn]] void EndSystem(app::System& system) {
  system.platform.DestroyMainWindow();
  system.platform.ExitProcess(0);
}

}  // namespace

void ReadObjectFileAtStartup(app::System& system, const std::optional<std::string>& path) {
  std::optional<std::string> chosen = path;
  if (!chosen) chosen = system.platform.AskOpenFile(kObjectFilters, system.files.object_file_name);
  if (!chosen) EndSystem(system);
  system.files.object_file_name = *chosen;
  std::optional<platform::FileImage> image = platform::ReadWholeFile(system.memory, *chosen);
  if (!image) {
    system.platform.ShowError(kReadError);
    system.platform.DestroyMainWindow();
    system.platform.ExitProcess(1);
  }
  system.files.object_file_image = std::move(*image);
  const auto& bytes = system.files.object_file_image;
  system.files.object_file_kind =
      (bytes.size >= 2 && bytes.bytes[0] == 0x4D && bytes.bytes[1] == 0x4D) ? kObjectKind3ds : kObjectKindAsc;
  system.platform.RequestRepaint();
}

std::pair<std::uint32_t, std::uint32_t> LoadObjectFile(app::System&, bool) { return {0, 0}; }

}  // namespace varnel::mesh
