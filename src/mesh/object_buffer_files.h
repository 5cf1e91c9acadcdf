// The files beside an object file that its object needs: a glTF's buffers kept in files of
// their own. Read once with the object file, and kept with its image, so that rebuilding the
// object ("cur object" "file") needs no disk.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/memory.h"

namespace varnel::mesh {

struct BufferFilesRead {
  bool ok = false;
  std::vector<platform::FileImage> files;  // by buffer index; empty images for buffers in the image
  std::string reason;                      // why not, naming the file
};

// For a glTF image (kind kObjectKindGltf) read from `path`: the buffer files it names, relative
// to the folder of `path`. Any other kind needs none (ok, no files). Raises MemoryFailure when a
// file's block cannot be obtained.
BufferFilesRead ReadObjectBufferFiles(std::span<const std::uint8_t> image, std::uint8_t kind, const std::string& path,
                                      platform::Memory& memory);

// The files' bytes, by buffer index, as the readers take them.
std::vector<std::span<const std::uint8_t>> BufferFileViews(const std::vector<platform::FileImage>& files);

}  // namespace varnel::mesh
