// Fuzz target: the OBJ reader on arbitrary images (exactly `size` bytes, so AddressSanitizer sees
// any read past them). It traps when one of the reader's promises breaks (InterchangeReaderHolds);
// the test suite replays the seed corpus through the same check (VARNEL_FUZZ_REPLAY leaves out
// the libFuzzer entry).

#include <cstddef>
#include <cstdint>
#include <span>

#include "mesh/obj_reader.h"
#include "object_checks.h"

namespace varnel::fuzz {

// A `v` line takes at least 7 bytes ("v 0 0 0") and a triangle at least 2 ("1 ").
inline bool ObjReaderHolds(std::span<const std::uint8_t> image) {
  return InterchangeReaderHolds(
      image, [](std::span<const std::uint8_t> bytes, platform::Memory&, const mesh::MeshPlacer& place) { return mesh::ReadObj(bytes, place); },
      image.size() / 7, image.size() / 2);
}

}  // namespace varnel::fuzz

#ifndef VARNEL_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!varnel::fuzz::ObjReaderHolds({data, size})) __builtin_trap();
  return 0;
}
#endif
