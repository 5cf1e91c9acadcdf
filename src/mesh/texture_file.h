// Texture files: a raw 512 x 512 x 3-byte picture or a BMP of 4, 8, 24 or 32 bits per pixel,
// copied over the MainTexture.
#pragma once

#include <cstdint>
#include <span>

#include "procedural/images.h"

namespace varnel::app {
struct System;
}

namespace varnel::mesh {

// The X command: asks for a file, reads it into the TextureFileImage and converts it.
void LoadTextureFile(app::System& system);
// Writes the picture into the MainTexture; pictures it cannot use leave the texture unchanged.
void ConvertTextureImage(std::span<const std::uint8_t> image, TextureImages& images);

}  // namespace varnel::mesh
