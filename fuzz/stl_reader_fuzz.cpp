// Fuzz target: the STL reader on arbitrary images (exactly `size` bytes, so AddressSanitizer sees
// any read past them). It traps when one of the reader's promises breaks (InterchangeReaderHolds);
// the test suite replays the seed corpus through the same check (VARNEL_FUZZ_REPLAY leaves out
// the libFuzzer entry).

#include <cstddef>
#include <cstdint>
#include <span>

#include "mesh/stl_reader.h"
#include "object_checks.h"

namespace varnel::fuzz {

// A binary triangle takes 50 bytes after the 84 of the header and gives at most three vertices;
// an ASCII corner ("vertex 0 0 0") takes at least 12 bytes.
inline bool StlReaderHolds(std::span<const std::uint8_t> image) {
  const std::uint64_t binary_triangles = image.size() >= 84 ? (image.size() - 84) / 50 : 0;
  const bool binary = mesh::IsBinaryStl(image);
  return InterchangeReaderHolds(image, mesh::ReadStl, binary ? 3 * binary_triangles : image.size() / 12,
                                binary ? binary_triangles : image.size() / 12);
}

}  // namespace varnel::fuzz

#ifndef VARNEL_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!varnel::fuzz::StlReaderHolds({data, size})) __builtin_trap();
  return 0;
}
#endif
