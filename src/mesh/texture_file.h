// Texture files: a raw 512 x 512 x 3-byte picture or a BMP of 4, 8, 24 or 32 bits per pixel,
// copied over the MainTexture. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "procedural/images.h"

namespace varnel::app {
struct System;
}

namespace varnel::mesh {

// The message box text for a texture file that cannot be opened, sized or read.
inline constexpr std::string_view kTextureReadError = "Not an RAW 512X512 file or read error.";
// Zeroed room held after the bytes of a texture file image.
inline constexpr std::size_t kTextureFileSpareBytes = 4000;

// The X command: asks for a file (raw, bmp or all files, offering the last TextureFileName). A
// cancelled dialog changes nothing. Otherwise the previous TextureFileImage is released and the
// file read into a new one; a file that cannot be read shows kTextureReadError and leaves the
// texture unchanged and no image held. A read file requests a repaint and is converted with
// ConvertTextureImage (a picture it cannot use changes nothing, without a message). The light
// maps and the bump map are not rebuilt. Raises MemoryFailure when the image's block cannot be
// obtained.
void LoadTextureFile(app::System& system);
// Writes the picture into the MainTexture; pictures it cannot use leave the texture unchanged.
// An image not starting with "BM" is raw: at least 786432 bytes, texel i = (byte 3i, 3i + 1,
// 3i + 2) as blue, green, red with a fourth byte of 0. Otherwise it is a BMP (ConvertBmpImage).
// Reads only inside the span.
void ConvertTextureImage(std::span<const std::uint8_t> image, TextureImages& images);

}  // namespace varnel::mesh
