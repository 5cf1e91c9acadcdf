// Vectors, matrices, 8-bit angles and the angle table: the numeric types every subsystem shares.
// Matrices are row-major and points are row vectors: p' = p.x row 0 + p.y row 1 + p.z row 2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnel::math {

// Three floats with a 12-byte stride in arrays.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};
static_assert(sizeof(Vec3) == 12);

// Four floats; where a fourth lane rides along (light table entries, matrix rows).
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(const Vec4&, const Vec4&) = default;
};
static_assert(sizeof(Vec4) == 16);

// Nine floats row by row: row 0 = (m[0], m[1], m[2]), row 1 = (m[3], m[4], m[5]), row 2 = (m[6], m[7], m[8]).
struct Mat3 {
  std::array<float, 9> m{};
  friend bool operator==(const Mat3&, const Mat3&) = default;
};

// Rows 0..2 are the linear part (fourth lanes ignored), row 3 the translation.
struct AffineMatrix {
  std::array<Vec4, 4> row{};
};

// A point of the view or a client area in 16-bit pixels, as mouse positions come.
struct Point16 {
  std::int16_t x = 0, y = 0;
  friend bool operator==(const Point16&, const Point16&) = default;
};

// A point of the view in float pixels (the texture area's corners).
struct PointF {
  float x = 0, y = 0;
};

// 256 steps per turn; step k stands for k x 2 pi / 256. Wider words are reduced to their low 8 bits.
using AngleIndex = std::uint8_t;

struct SinCos {
  float cos = 0, sin = 0;
};
using SinCosTable = std::array<SinCos, 256>;

}  // namespace varnel::math
