// The two Dot kernels. Both load the vectors as four lanes with w = 0 and sum
// (x x' + y y') + (z z' + 0), so their results are identical bit for bit.

#include <immintrin.h>

#include "math/vector_ops.h"

namespace varnel::math {

float DotShuffle(const Vec3& a, const Vec3& b) {
  __m128 p = _mm_mul_ps(_mm_set_ps(0.0f, a.z, a.y, a.x), _mm_set_ps(0.0f, b.z, b.y, b.x));
  // Pairs (x + y, z + w), then their sum: the same pairing as two horizontal adds.
  __m128 swapped = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 3, 0, 1));
  __m128 pairs = _mm_add_ps(p, swapped);
  __m128 high = _mm_movehl_ps(pairs, pairs);
  return _mm_cvtss_f32(_mm_add_ss(pairs, high));
}

__attribute__((target("sse3"))) float DotHorizontalAdd(const Vec3& a, const Vec3& b) {
  __m128 p = _mm_mul_ps(_mm_set_ps(0.0f, a.z, a.y, a.x), _mm_set_ps(0.0f, b.z, b.y, b.x));
  __m128 pairs = _mm_hadd_ps(p, p);
  return _mm_cvtss_f32(_mm_hadd_ps(pairs, pairs));
}

}  // namespace varnel::math
