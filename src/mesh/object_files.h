// Object and texture file state: the last chosen names and the images of the last files read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace varnel {

inline constexpr std::uint8_t kObjectKind3ds = 0;
inline constexpr std::uint8_t kObjectKindAsc = 1;

struct ObjectFiles {
  std::string object_file_name;               // ObjectFileName: offered again by the next dialog
  platform::FileImage object_file_image;      // ObjectFileImage: kept so "file" rebuilds without the disk
  std::uint8_t object_file_kind = kObjectKindAsc;  // ObjectFileKind: 0 3DS (first word 0x4D4D), 1 ASC
  std::string texture_file_name;              // TextureFileName
  platform::FileImage texture_file_image;     // TextureFileImage
};

}  // namespace varnel
