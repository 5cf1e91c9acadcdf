// The light ramp in two forms that give the same bits: one float lane per colour channel
// (blue, green, red, alpha) for the map builders, and the scalar form behind LightRamp.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "procedural/images.h"

namespace varnel::procedural {

// A record's weights as floats, with the reciprocal of A + S + D per channel (0 for a channel
// whose three weights are all 0, so that such a channel ramps to 0 instead of 0 / 0).
struct RampWeights {
  float ambient[4];
  float diffuse[4];
  float specular[4];
  float inverse_sum[4];
};

// The weights of one record, ready for LightRampLanes and LightRampChannel.
RampWeights MakeRampWeights(const LightRecord& record);

// Channel k of the ramp at d: S (A + D d + S d^16) / (A + S + D), rounded to nearest (ties to
// even) and saturated to 0..255; a NaN gives 0. d^16 is four squarings.
inline std::uint32_t LightRampChannel(const RampWeights& w, int k, float d) {
  const float d2 = d * d;
  const float d4 = d2 * d2;
  const float d8 = d4 * d4;
  const float d16 = d8 * d8;
  float v = w.ambient[k] + w.diffuse[k] * d;
  v = v + w.specular[k] * d16;
  v = (v * w.specular[k]) * w.inverse_sum[k];
  v = v > 0.0f ? v : 0.0f;  // NaN fails the test and becomes 0, like _mm_max_ps below
  v = v < 255.0f ? v : 255.0f;
  return static_cast<std::uint32_t>(_mm_cvtss_si32(_mm_set_ss(v)));
}

// The same four channels at once; the result is the colour's four bytes in lanes 0..3 of the
// low 32 bits (blue lowest), other bytes 0. Step for step the scalar form above.
inline __m128i LightRampLanes(const RampWeights& w, float d) {
  const __m128 dd = _mm_set1_ps(d);
  const __m128 d2 = _mm_mul_ps(dd, dd);
  const __m128 d4 = _mm_mul_ps(d2, d2);
  const __m128 d8 = _mm_mul_ps(d4, d4);
  const __m128 d16 = _mm_mul_ps(d8, d8);
  const __m128 specular = _mm_loadu_ps(w.specular);
  __m128 v = _mm_add_ps(_mm_loadu_ps(w.ambient), _mm_mul_ps(_mm_loadu_ps(w.diffuse), dd));
  v = _mm_add_ps(v, _mm_mul_ps(specular, d16));
  v = _mm_mul_ps(_mm_mul_ps(v, specular), _mm_loadu_ps(w.inverse_sum));
  v = _mm_max_ps(v, _mm_setzero_ps());  // a NaN lane takes the second operand, 0
  v = _mm_min_ps(v, _mm_set1_ps(255.0f));
  const __m128i words = _mm_packs_epi32(_mm_cvtps_epi32(v), _mm_setzero_si128());
  return _mm_packus_epi16(words, _mm_setzero_si128());
}

}  // namespace varnel::procedural
