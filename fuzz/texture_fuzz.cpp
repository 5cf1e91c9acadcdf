// Fuzz target: the texture converter (raw and BMP) on arbitrary file images. libFuzzer hands
// over exactly `size` bytes, so AddressSanitizer sees any read past the image.

#include <cstddef>
#include <cstdint>

#include "mesh/texture_file.h"
#include "procedural/images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One texture for the whole run: clearing 3 MB of images per input would dominate the run.
  static varnel::procedural::TextureImages* images = new varnel::procedural::TextureImages();
  varnel::mesh::ConvertTextureImage({data, size}, images->main_texture);
  return 0;
}
