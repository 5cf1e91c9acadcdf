// Fuzz target: the glTF reader on arbitrary images (exactly `size` bytes, so AddressSanitizer
// sees any read past them), JSON or binary. Every buffer file the image names is handed the image
// itself, so that the file path is fuzzed too. It traps when one of the reader's promises breaks
// (InterchangeReaderHolds); the test suite replays the seed corpus through the same check
// (VARNEL_FUZZ_REPLAY leaves out the libFuzzer entry).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "mesh/gltf_reader.h"
#include "object_checks.h"

namespace varnel::fuzz {

// Counts are not bounded by the size: one mesh may be placed by many nodes.
inline bool GltfReaderHolds(std::span<const std::uint8_t> image) {
  std::string reason;
  const std::optional<std::vector<std::string>> names = mesh::GltfBufferFiles(image, reason);
  if (!names && reason.empty()) return false;
  const std::vector<std::span<const std::uint8_t>> files(names ? names->size() : 0, image);
  constexpr std::uint64_t kAny = std::numeric_limits<std::uint64_t>::max();
  return InterchangeReaderHolds(
      image,
      [&files](std::span<const std::uint8_t> bytes, platform::Memory& memory, const mesh::MeshPlacer& place) {
        return mesh::ReadGltf(bytes, files, memory, place);
      },
      kAny, kAny);
}

}  // namespace varnel::fuzz

#ifndef VARNEL_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!varnel::fuzz::GltfReaderHolds({data, size})) __builtin_trap();
  return 0;
}
#endif
