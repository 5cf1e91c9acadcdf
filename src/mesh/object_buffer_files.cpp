// The buffer files of a glTF, read from beside it.

#include "mesh/object_buffer_files.h"

#include <filesystem>

#include "mesh/gltf_reader.h"
#include "mesh/object_files.h"

namespace varnel::mesh {

// Gathers the buffers a glTF keeps in files of their own, in a list whose positions match its
// buffer indices. The names come from the glTF image, and each is joined to the object file's
// folder and read whole. The first unreadable file ends the work with a reason and an empty list.
BufferFilesRead ReadObjectBufferFiles(std::span<const std::uint8_t> image, std::uint8_t kind, const std::string& path,
                                      platform::Memory& memory) {
  BufferFilesRead read;
  if (kind != kObjectKindGltf) {
    read.ok = true;
    return read;
  }
  const std::optional<std::vector<std::string>> names = GltfBufferFiles(image, read.reason);
  if (!names) return read;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  for (const std::string& name : *names) {
    // A buffer inside the image still takes a slot, so that later files keep their index.
    if (name.empty()) {
      read.files.emplace_back();
      continue;
    }
    const std::string file = (folder / name).string();
    std::optional<platform::FileImage> image_of_file = platform::ReadWholeFile(memory, file);
    if (!image_of_file) {
      read.reason = "its buffer file " + name + " cannot be read: " + platform::ReadFailureReason(file);
      read.files.clear();
      return read;
    }
    read.files.push_back(std::move(*image_of_file));
  }
  read.ok = true;
  return read;
}

// The views borrow the bytes of `files`, which must outlive them.
std::vector<std::span<const std::uint8_t>> BufferFileViews(const std::vector<platform::FileImage>& files) {
  std::vector<std::span<const std::uint8_t>> views;
  for (const platform::FileImage& f : files) views.push_back(f.view());
  return views;
}

}  // namespace varnel::mesh
