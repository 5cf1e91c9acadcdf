// The system's one pseudo-random generator: a 16-bit state stepped by a fixed add and rotate.
#pragma once

#include <cstdint>

namespace varnel::math {

struct Rng16 {
  std::uint16_t state = 0;

  // Advances the state one step and returns a value in lo .. hi - 1 (for 0 <= hi - lo < 65536),
  // as a signed 16-bit number widened to 32 bits. Not thread-safe: main thread and
  // single-threaded builders only.
  std::int32_t operator()(std::int32_t lo, std::int32_t hi) {
    std::uint16_t s = static_cast<std::uint16_t>(state + 0x9248u);
    s = static_cast<std::uint16_t>((s >> 3) | (s << 13));
    state = s;
    std::uint32_t range = static_cast<std::uint32_t>(hi - lo) & 0xFFFFu;
    std::uint32_t high = (range * s) >> 16;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(high + static_cast<std::uint32_t>(lo)));
  }
};

}  // namespace varnel::math
