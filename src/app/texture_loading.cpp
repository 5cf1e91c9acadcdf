// The X command's dialog, read and conversion.

#include "app/texture_loading.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "app/file_requests.h"
#include "app/memory_room.h"
#include "app/system.h"
#include "mesh/texture_file.h"
#include "platform/files.h"

namespace varnel::app {

namespace {

// Reads a texture file chosen in a dialog, or named by the caller, and converts it into the main
// texture. Both ways meet in LoadTextureFileFrom, which checks the file's size against its format
// and the free memory, reads it whole, keeps the image in the system's files and then converts it.
// A refusal before the conversion leaves no image held.
constexpr std::array<platform::FileFilter, 3> kTextureFilters = {{
    {"raw file 512X512 (*.raw)", "*.raw"},
    {"bmp file (*.bmp)", "*.bmp"},
    {"All files (*.*)", "*.*"},
}};

}  // namespace

std::span<const platform::FileFilter> TextureFileFilters() { return kTextureFilters; }

void LoadTextureFile(System& system) {
  const std::optional<std::string> path = system.platform.AskOpenFile(
      kTextureFilters, system.files.texture_file_name,
      NoDialogText("To load a texture, drag a " + SuffixAlternatives(FilterSuffixes(kTextureFilters)) +
                   " file onto the window."));
  if (!path) return;
  LoadTextureFileFrom(system, *path);
}

void LoadTextureFileFrom(System& system, const std::string& path) {
  // Stored before any check, so a refused file is still the one the dialog offers next time.
  system.files.texture_file_name = path;
  const std::string refused =
      "Texture not loaded, the texture stays: " + std::filesystem::path(path).filename().string() + ": ";
  // The previous image goes before the next is read, so that a failed read leaves none held.
  system.files.texture_file_image = {};
  // Returns nothing, so that "return fail(...)" reports and leaves in one step. Refusals for want
  // of memory are counted by the caller beforehand.
  const auto fail = [&](const std::string& reason) {
    system.platform.ShowError(mesh::kTextureReadError);
    system.progress.Notice(refused + reason);
  };
  // Judged by its size before a byte is read: a raw picture has one size, a BMP's header bounds
  // what is read of it, and the file must fit the memory budget.
  const std::optional<platform::FileStart> start = platform::ReadFileStart(path, mesh::kTextureFileStartBytes);
  if (!start) return fail(platform::ReadFailureReason(path));
  const std::uint64_t largest = mesh::LargestTextureFileBytes(start->bytes);
  if (start->size > largest) {
    // The length is tested first, so that a file of one byte is not indexed past its end.
    const bool bmp = start->bytes.size() >= 2 && start->bytes[0] == 'B' && start->bytes[1] == 'M';
    return fail(platform::ByteSizeText(start->size) + ", larger than " +
                (bmp ? "the " + platform::ByteSizeText(largest) + " its BMP header describes"
                     : std::string("a raw 512 x 512 x 3 picture")));
  }
  const std::uint64_t free = FreeMemory(system);
  if (start->size + mesh::kTextureFileSpareBytes > free) {
    ++system.memory_refusals;
    return fail("not enough memory to read its " + platform::ByteSizeText(start->size) + ", " +
                platform::ByteSizeText(free) + " free");
  }
  std::optional<platform::FileImage> image;
  try {
    // Free memory is counted in 64 bits. The minimum keeps it from wrapping where size_t has 32: 5
    // GiB would otherwise become 1 GiB.
    const platform::RoomScope room(system.memory, static_cast<std::size_t>(std::min<std::uint64_t>(free, SIZE_MAX)));
    image = platform::ReadWholeFile(system.memory, path, mesh::kTextureFileSpareBytes, largest);
  } catch (const platform::MemoryFailure&) {
    // The check above goes by the file's size alone; an allocation that still fails during the
    // read is counted as the same kind of refusal.
    ++system.memory_refusals;
    return fail("not enough memory to read it");
  }
  if (!image) return fail(platform::ReadFailureReason(path));
  system.files.texture_file_image = std::move(*image);
  system.platform.RequestRepaint();
  // Viewed only after the move, so the bytes belong to the image the system holds.
  const std::span<const std::uint8_t> bytes = system.files.texture_file_image.view();
  // A picture that cannot be converted gets only the notice, without the message box, and its file
  // image stays held.
  if (mesh::ConvertTextureImage(bytes, system.images.main_texture)) return;
  const bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
  system.progress.Notice(refused + (bmp ? "not a BMP of 4, 8, 24 or 32 bits whose rows the file holds"
                                        : "shorter than a raw 512 x 512 x 3 picture"));
}

}  // namespace varnel::app
