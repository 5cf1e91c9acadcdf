// Four float lanes in plain scalar arithmetic (one lane per colour channel: blue, green, red,
// fourth): the reference twin of lanes_sse41.h. Each operation is written to give the bits the
// SSE instruction gives (the operand a lane takes when the other is not a number, the rounding
// and saturation of the packs), so the span kernels written once over either type draw the same
// bytes. Internal linkage, like its twin.
#pragma once

#include <cmath>
#include <cstdint>

#include "math/vec.h"

namespace varnel::pixel {
namespace {

struct F4 {
  float l[4];

  static F4 Splat(float x) { return {{x, x, x, x}}; }
  static F4 Zero() { return Splat(0.0f); }
  static F4 Load(const math::Vec4& a) { return {{a.x, a.y, a.z, a.w}}; }
  static F4 Set(float x, float y, float z, float w) { return {{x, y, z, w}}; }

  // The four bytes of a texel as lanes 0..255.
  static F4 Texel(std::uint32_t texel) {
    return {{static_cast<float>(texel & 0xFFu), static_cast<float>((texel >> 8) & 0xFFu),
             static_cast<float>((texel >> 16) & 0xFFu), static_cast<float>(texel >> 24)}};
  }

  // Rounded to nearest, ties to even; not a number and anything outside the 32-bit range give
  // INT32_MIN.
  static std::int32_t RoundToInt(float x) {
    if (!(x >= -2147483648.0f && x < 2147483648.0f)) return INT32_MIN;
    return static_cast<std::int32_t>(std::nearbyint(x));
  }
};

template <class Op>
inline F4 EachLane(F4 a, F4 b, Op op) {
  return {{op(a.l[0], b.l[0]), op(a.l[1], b.l[1]), op(a.l[2], b.l[2]), op(a.l[3], b.l[3])}};
}

inline F4 operator+(F4 a, F4 b) {
  return EachLane(a, b, [](float x, float y) { return x + y; });
}
inline F4 operator-(F4 a, F4 b) {
  return EachLane(a, b, [](float x, float y) { return x - y; });
}
inline F4 operator*(F4 a, F4 b) {
  return EachLane(a, b, [](float x, float y) { return x * y; });
}
inline F4 operator/(F4 a, F4 b) {
  return EachLane(a, b, [](float x, float y) { return x / y; });
}
// a < b ? a : b and a > b ? a : b lane by lane: a lane that is not a number gives b's lane.
inline F4 Min(F4 a, F4 b) {
  return EachLane(a, b, [](float x, float y) { return x < y ? x : y; });
}
inline F4 Max(F4 a, F4 b) {
  return EachLane(a, b, [](float x, float y) { return x > y ? x : y; });
}
inline F4 Sqrt(F4 a) { return {{std::sqrt(a.l[0]), std::sqrt(a.l[1]), std::sqrt(a.l[2]), std::sqrt(a.l[3])}}; }

// Lane I in every lane.
template <int I>
inline F4 Broadcast(F4 a) {
  return F4::Splat(a.l[I]);
}

inline float X(F4 a) { return a.l[0]; }
inline float Y(F4 a) { return a.l[1]; }
inline float Z(F4 a) { return a.l[2]; }

namespace lanes_detail {
inline std::uint32_t Byte(std::int32_t w) { return static_cast<std::uint32_t>(w < 0 ? 0 : (w > 255 ? 255 : w)); }
inline std::uint32_t PackBytes(const std::int32_t (&w)[4]) {
  return Byte(w[0]) | Byte(w[1]) << 8 | Byte(w[2]) << 16 | Byte(w[3]) << 24;
}
}  // namespace lanes_detail

// Each lane rounded (as RoundToInt) and held to 0..255, as the four bytes of a pixel.
inline std::uint32_t PackRounded(F4 a) {
  const std::int32_t w[4] = {F4::RoundToInt(a.l[0]), F4::RoundToInt(a.l[1]), F4::RoundToInt(a.l[2]),
                             F4::RoundToInt(a.l[3])};
  return lanes_detail::PackBytes(w);
}
// Each lane rounded, divided by 256 rounded down, and held to 0..255.
inline std::uint32_t PackRoundedOver256(F4 a) {
  const std::int32_t w[4] = {F4::RoundToInt(a.l[0]) >> 8, F4::RoundToInt(a.l[1]) >> 8, F4::RoundToInt(a.l[2]) >> 8,
                             F4::RoundToInt(a.l[3]) >> 8};
  return lanes_detail::PackBytes(w);
}
// The four bytes added, each saturating at 255.
inline std::uint32_t AddSaturate(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum = ((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu);
    out |= (sum > 255 ? 255u : sum) << shift;
  }
  return out;
}

}  // namespace
}  // namespace varnel::pixel
