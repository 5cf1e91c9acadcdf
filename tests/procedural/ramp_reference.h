// Test support for the light tests: a colour's channels, and the light ramp of one channel in
// doubles, straight from its definition (not saturated).
#pragma once

#include <cmath>
#include <cstdint>

#include "procedural/images.h"

namespace varnel::test {

inline std::uint32_t Channel(std::uint32_t colour, int k) { return (colour >> (8 * k)) & 0xFFu; }

inline double ReferenceRamp(const procedural::LightRecord& r, int k, double d) {
  const double a = r.ambient[k], dw = r.diffuse[k], s = r.specular[k];
  if (a + dw + s == 0) return 0;
  return s * (a + dw * d + s * std::pow(d, 16)) / (a + s + dw);
}

}  // namespace varnel::test
