// A writer of little-endian bytes into a block sized beforehand, for the binary file writers
// (3DS, PLY, STL). The caller sizes the block; the sink does not check.
#pragma once

#include <cstdint>
#include <cstring>

namespace varnel::mesh {

struct ByteSink {
  std::uint8_t* out;
  std::size_t size = 0;

  void U8(std::uint32_t v) { out[size++] = static_cast<std::uint8_t>(v); }
  void U16(std::uint32_t v) {
    out[size++] = static_cast<std::uint8_t>(v);
    out[size++] = static_cast<std::uint8_t>(v >> 8);
  }
  void U32(std::uint64_t v) {
    for (int i = 0; i < 4; ++i) out[size++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    U32(bits);
  }
  void Bytes(const void* bytes, std::size_t count) {
    std::memcpy(out + size, bytes, count);
    size += count;
  }
};

}  // namespace varnel::mesh
