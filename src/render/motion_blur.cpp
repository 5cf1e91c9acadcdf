// The motion-blur pass, 16 bytes at a time with the SSE2 rounding average.

#include "render/motion_blur.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>

namespace varnel::render {

void MotionBlurPass(std::uint32_t* image, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const std::size_t w = static_cast<std::size_t>(width);
  std::fill_n(image, w, 0u);
  if (height >= 5) {
    // The groups of rows 1 .. height - 4 form one run in buffer order: a group's left and right
    // neighbours are its neighbours in that run, also across row ends.
    const std::size_t group_pixels = 4, row_groups = w / group_pixels;
    std::uint32_t* first = image + w;
    const std::size_t groups = row_groups * static_cast<std::size_t>(height - 4);
    const __m128i one = _mm_set1_epi8(1);
    // Each step reads the group just written (left), so the run is sequential by nature.
    __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first - group_pixels));
    for (std::size_t g = 0; g < groups; ++g) {
      std::uint32_t* p = first + g * group_pixels;
      const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - w));
      const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + w));
      const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + group_pixels));
      const __m128i value = _mm_subs_epu8(_mm_avg_epu8(_mm_avg_epu8(below, above), _mm_avg_epu8(left, right)), one);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value);
      left = value;
    }
  }
  if (height >= 3) std::fill_n(image + static_cast<std::size_t>(height - 3) * w, w, 0u);
}

}  // namespace varnel::render
