// Four float lanes on SSE4.1 (one lane per colour channel: blue, green, red, fourth), for the
// SSE4.1 spans. Every operation gives the same bits as its twin in lanes_scalar.h, so the span
// kernels written once over either type draw the same bytes.
//
// Only the *_sse41.cpp files, compiled with -msse4.1, include this. Everything here has internal
// linkage, so that no copy built for SSE4.1 can stand in for a function of the rest of the
// program, which runs without it.
#pragma once

#include <smmintrin.h>

#include <cstdint>

#include "math/vec.h"

namespace varnel::pixel {
namespace {

struct F4 {
  __m128 v;

  static F4 Splat(float x) { return {_mm_set1_ps(x)}; }
  static F4 Zero() { return {_mm_setzero_ps()}; }
  static F4 Load(const math::Vec4& a) { return {_mm_loadu_ps(&a.x)}; }
  static F4 Set(float x, float y, float z, float w) { return {_mm_setr_ps(x, y, z, w)}; }

  // The four bytes of a texel as lanes 0..255.
  static F4 Texel(std::uint32_t texel) {
    return {_mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(texel))))};
  }

  // Rounded to nearest, ties to even; not a number and anything outside the 32-bit range give
  // INT32_MIN.
  static std::int32_t RoundToInt(float x) { return _mm_cvtss_si32(_mm_set_ss(x)); }
};

inline F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline F4 operator/(F4 a, F4 b) { return {_mm_div_ps(a.v, b.v)}; }
// a < b ? a : b and a > b ? a : b lane by lane: a lane that is not a number gives b's lane.
inline F4 Min(F4 a, F4 b) { return {_mm_min_ps(a.v, b.v)}; }
inline F4 Max(F4 a, F4 b) { return {_mm_max_ps(a.v, b.v)}; }
inline F4 Sqrt(F4 a) { return {_mm_sqrt_ps(a.v)}; }

// Lane I in every lane.
template <int I>
inline F4 Broadcast(F4 a) {
  return {_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(I, I, I, I))};
}

inline float X(F4 a) { return _mm_cvtss_f32(a.v); }
inline float Y(F4 a) { return _mm_cvtss_f32(_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(1, 1, 1, 1))); }
inline float Z(F4 a) { return _mm_cvtss_f32(_mm_movehl_ps(a.v, a.v)); }

namespace lanes_detail {
inline std::uint32_t PackBytes(__m128i words) {
  const __m128i halves = _mm_packs_epi32(words, words);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
}
}  // namespace lanes_detail

// Each lane rounded (as RoundToInt) and held to 0..255, as the four bytes of a pixel.
inline std::uint32_t PackRounded(F4 a) { return lanes_detail::PackBytes(_mm_cvtps_epi32(a.v)); }
// Each lane rounded, divided by 256 rounded down, and held to 0..255.
inline std::uint32_t PackRoundedOver256(F4 a) {
  return lanes_detail::PackBytes(_mm_srai_epi32(_mm_cvtps_epi32(a.v), 8));
}
// The four bytes added, each saturating at 255.
inline std::uint32_t AddSaturate(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint32_t>(
      _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)))));
}

}  // namespace
}  // namespace varnel::pixel
