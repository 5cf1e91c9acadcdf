// Texture files. (Placeholder until the file formats land.)

#include "mesh/texture_file.h"

namespace varnel::mesh {

void LoadTextureFile(app::System&) {}
void ConvertTextureImage(std::span<const std::uint8_t>, TextureImages&) {}

}  // namespace varnel::mesh
