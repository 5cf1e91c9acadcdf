// Fuzz target: the OFF reader on arbitrary images (exactly `size` bytes, so AddressSanitizer sees
// any read past them). It traps when one of the reader's promises breaks (InterchangeReaderHolds);
// the test suite replays the seed corpus through the same check (VARNEL_FUZZ_REPLAY leaves out
// the libFuzzer entry).

#include <cstddef>
#include <cstdint>
#include <span>

#include "mesh/off_reader.h"
#include "object_checks.h"

namespace varnel::fuzz {

// A vertex line takes at least 6 bytes ("0 0 0\n"), a triangle at least 2 (" 1").
inline bool OffReaderHolds(std::span<const std::uint8_t> image) {
  return InterchangeReaderHolds(
      image, [](std::span<const std::uint8_t> bytes, platform::Memory&, const mesh::MeshPlacer& place) { return mesh::ReadOff(bytes, place); },
      image.size() / 5, image.size() / 2);
}

}  // namespace varnel::fuzz

#ifndef VARNEL_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!varnel::fuzz::OffReaderHolds({data, size})) __builtin_trap();
  return 0;
}
#endif
