// Object and texture file state: the last chosen names and the images of the last files read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace varnel::mesh {

// ObjectFileKind: which reader an object file image needs.
inline constexpr std::uint8_t kObjectKind3ds = 0;
inline constexpr std::uint8_t kObjectKindAsc = 1;
inline constexpr std::uint8_t kObjectKindObj = 2;
inline constexpr std::uint8_t kObjectKindStl = 3;
inline constexpr std::uint8_t kObjectKindPly = 4;
inline constexpr std::uint8_t kObjectKindOff = 5;
inline constexpr std::uint8_t kObjectKindGltf = 6;  // JSON and binary

struct ObjectFiles {
  std::string object_file_name;               // ObjectFileName: offered again by the next dialog
  platform::FileImage object_file_image;      // ObjectFileImage: kept so "file" rebuilds without the disk
  std::uint8_t object_file_kind = kObjectKindAsc;  // ObjectFileKind: one of the kinds above
  // The files a glTF image's buffers live in, by buffer index (empty images for buffers held
  // in the image), kept with it so that "file" rebuilds without the disk.
  std::vector<platform::FileImage> object_file_buffers;
  std::string texture_file_name;              // TextureFileName
  platform::FileImage texture_file_image;     // TextureFileImage
};

}  // namespace varnel::mesh
