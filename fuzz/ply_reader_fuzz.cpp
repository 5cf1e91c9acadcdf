// Fuzz target: the PLY reader on arbitrary images (exactly `size` bytes, so AddressSanitizer sees
// any read past them). It traps when one of the reader's promises breaks (InterchangeReaderHolds);
// the test suite replays the seed corpus through the same check (VARNEL_FUZZ_REPLAY leaves out
// the libFuzzer entry).

#include <cstddef>
#include <cstdint>
#include <span>

#include "mesh/ply_reader.h"
#include "object_checks.h"

namespace varnel::fuzz {

// A vertex takes at least 3 bytes (three bytes or three one-digit numbers are 6), a triangle 1.
inline bool PlyReaderHolds(std::span<const std::uint8_t> image) {
  return InterchangeReaderHolds(
      image, [](std::span<const std::uint8_t> bytes, platform::Memory&, const mesh::MeshPlacer& place) { return mesh::ReadPly(bytes, place); },
      image.size() / 3, image.size());
}

}  // namespace varnel::fuzz

#ifndef VARNEL_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!varnel::fuzz::PlyReaderHolds({data, size})) __builtin_trap();
  return 0;
}
#endif
