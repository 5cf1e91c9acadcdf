// The motion-blur pass: the previous picture smeared and faded by one step in place.
#pragma once

#include <cstdint>

namespace varnel::render {

// One pass over a width x height picture (width a multiple of 4, rows width pixels apart): row 0
// becomes 0; then the rows 1..height - 4 are walked in increasing address order in groups of four
// pixels (16 bytes), each byte becoming avg(avg(below, above), avg(left, right)) - 1 saturating at
// 0, where avg(a, b) = (a + b + 1) / 2, above and left already hold this pass's values and left
// and right are the neighbouring groups in buffer order; finally row height - 3 becomes 0. Rows
// height - 2 and height - 1 are left alone; all four bytes of a pixel are treated alike. A
// picture of fewer than 5 rows only has its zeroed rows.
void MotionBlurPass(std::uint32_t* image, int width, int height);

}  // namespace varnel::render
