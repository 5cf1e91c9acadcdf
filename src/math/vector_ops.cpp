// Vector and matrix operations, the angle table and the Euler rotation matrix.

#include "math/vector_ops.h"

#include <cmath>
#include <cstring>

namespace varnel::math {

// Computes products, unit vectors, point transforms, rotations and inverses, keeping no state
// between calls. The array forms repeat a single-element step: TransformArray goes through
// Transform and NormaliseStrided through the four-lane Normalise, while the four-lane Dot hands
// over to whichever three-lane Dot is linked. The one required order is FillSinCosTable before
// EulerMatrix, since a default table holds zero cosines as well as zero sines and would give an
// all-zero matrix. InverseMat3 alone reports failure; the others let non-finite values through.
Vec3 Subtract(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec4 Cross(const Vec4& a, const Vec4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Dot(const Vec4& a, const Vec4& b) { return Dot(Vec3{a.x, a.y, a.z}, Vec3{b.x, b.y, b.z}); }

void Normalise(Vec3& v) {
  // The squares are summed in float range, so large components overflow: (1e20, 0, 0) gives an
  // infinite length, r = 0 and a zero vector.
  float r = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  v.x *= r;
  v.y *= r;
  v.z *= r;
}

void Normalise(Vec4& v) {
  float r = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  v.x *= r;
  v.y *= r;
  v.z *= r;
  v.w *= r;
}

// Copying through a local lets the records have any alignment. All 16 bytes are written back, so
// the float at offset 12 of each record is scaled too.
void NormaliseStrided(void* first, std::size_t n, std::size_t stride_bytes) {
  auto* bytes = static_cast<unsigned char*>(first);
  for (std::size_t i = 0; i < n; ++i) {
    Vec4 v;
    std::memcpy(&v, bytes + i * stride_bytes, sizeof v);
    Normalise(v);
    std::memcpy(bytes + i * stride_bytes, &v, sizeof v);
  }
}

Vec3 Transform(const Mat3& m, const Vec3& p) {
  const auto& e = m.m;
  return {(p.x * e[0] + p.y * e[3]) + p.z * e[6], (p.x * e[1] + p.y * e[4]) + p.z * e[7],
          (p.x * e[2] + p.y * e[5]) + p.z * e[8]};
}

void TransformArray(const Mat3& m, const Vec3* src, Vec3* dst, std::size_t n) {
  // Transform returns a complete point before dst[i] is written, which is what makes dst equal to
  // src work.
  for (std::size_t i = 0; i < n; ++i) dst[i] = Transform(m, src[i]);
}

void TransformArrayAffine(const AffineMatrix& m, const Vec3* src, Vec3* dst, std::size_t n) {
  const auto& r = m.row;
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 p = src[i];
    dst[i] = {((p.x * r[0].x + p.y * r[1].x) + p.z * r[2].x) + r[3].x,
              ((p.x * r[0].y + p.y * r[1].y) + p.z * r[2].y) + r[3].y,
              ((p.x * r[0].z + p.y * r[1].z) + p.z * r[2].z) + r[3].z};
  }
}

void ScaleMat3(Mat3& m, float s) {
  for (float& e : m.m) e *= s;
}

void FillSinCosTable(SinCosTable& table) {
  // The step is the float nearest 2 pi / 256 (bit pattern 0x3CC90FDA); the running angle is kept
  // in extended precision so that the last entries do not drift by the float sum's rounding.
  const long double step = 0.024543691f;
  long double t = 0;
  for (auto& entry : table) {
    entry.cos = static_cast<float>(std::cos(t));
    entry.sin = static_cast<float>(std::sin(t));
    t += step;
  }
}

Mat3 EulerMatrix(const SinCosTable& table, AngleIndex ax, AngleIndex ay, AngleIndex az) {
  // Products in double, each element rounded to float once.
  const double ca = table[ax].cos, sa = table[ax].sin;
  const double cb = table[ay].cos, sb = table[ay].sin;
  const double cc = table[az].cos, sc = table[az].sin;
  Mat3 r;
  // With ax = ay = 0 and az = 64 (a quarter turn), row 0 is about (0, 1, 0) and row 1 about (-1,
  // 0, 0): x turns towards y.
  r.m = {static_cast<float>(cb * cc),
         static_cast<float>(cb * sc),
         static_cast<float>(-sb),
         static_cast<float>(sa * sb * cc - ca * sc),
         static_cast<float>(sa * sb * sc + ca * cc),
         static_cast<float>(sa * cb),
         static_cast<float>(ca * sb * cc + sa * sc),
         static_cast<float>(ca * sb * sc - sa * cc),
         static_cast<float>(ca * cb)};
  return r;
}

bool InverseMat3(const Mat3& matrix, Mat3& out) {
  const auto& m = matrix.m;
  const long double e0 = m[0], e1 = m[1], e2 = m[2], e3 = m[3], e4 = m[4], e5 = m[5], e6 = m[6],
                    e7 = m[7], e8 = m[8];
  const float det = static_cast<float>(e0 * e4 * e8 + e3 * e7 * e2 + e6 * e1 * e5 - e0 * e7 * e5 -
                                       e6 * e4 * e2 - e3 * e1 * e8);
  // Dividing before the test is harmless in IEEE arithmetic. A determinant of 1e-39 is nonzero,
  // yet its reciprocal exceeds the float range and is rejected; a NaN fails the same test.
  const float i = 1.0f / det;
  // A zero determinant (or one so small that its reciprocal overflows) has no usable inverse.
  if (det == 0.0f || !std::isfinite(i)) return false;
  Mat3 r;
  // The transposed cofactors times 1 / det. They are built in r because m refers to the caller's
  // matrix, so out may be that same matrix.
  r.m = {(m[4] * m[8] - m[5] * m[7]) * i, (m[2] * m[7] - m[1] * m[8]) * i,
         (m[1] * m[5] - m[2] * m[4]) * i, (m[5] * m[6] - m[3] * m[8]) * i,
         (m[0] * m[8] - m[2] * m[6]) * i, (m[2] * m[3] - m[0] * m[5]) * i,
         (m[3] * m[7] - m[4] * m[6]) * i, (m[1] * m[6] - m[0] * m[7]) * i,
         (m[0] * m[4] - m[1] * m[3]) * i};
  out = r;
  return true;
}

}  // namespace varnel::math
