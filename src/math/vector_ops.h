// The vector and matrix operations of the numeric toolkit. All work on caller-owned storage and
// allocate nothing; all are re-entrant and may run on worker threads.
#pragma once

#include "math/vec.h"

namespace varnel::math {

Vec3 Subtract(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
// Four-lane form: x, y, z as the three-lane form, w = 0.
Vec4 Cross(const Vec4& a, const Vec4& b);

// a.x b.x + a.y b.y + a.z b.z, summed as (x x' + y y') + (z z' + 0), the order of the four-lane
// unit. The program chooses the kernel at link time: varnel uses shuffles and adds, varnel_sse3
// the SSE3 horizontal add; both give the same bits.
float Dot(const Vec3& a, const Vec3& b);
float Dot(const Vec4& a, const Vec4& b);  // w lanes ignored
// The two kernels, always present so that a test can hold them against each other.
float DotShuffle(const Vec3& a, const Vec3& b);
float DotHorizontalAdd(const Vec3& a, const Vec3& b);

// v scaled to unit length by the reciprocal square root of x^2 + y^2 + z^2. A zero vector gives
// non-finite components. The four-lane form scales w too (w does not enter the length).
void Normalise(Vec3& v);
void Normalise(Vec4& v);
// n four-lane vectors starting at first, stride_bytes apart, each normalised in place.
void NormaliseStrided(void* first, std::size_t n, std::size_t stride_bytes);

// Point as a row vector times m.
Vec3 Transform(const Mat3& m, const Vec3& p);
// dst[i] = src[i] transformed by m, for i < n; dst may be src. Lanes are summed
// (row 0 term + row 1 term) + row 2 term.
void TransformArray(const Mat3& m, const Vec3* src, Vec3* dst, std::size_t n);
// The same plus row 3, added last.
void TransformArrayAffine(const AffineMatrix& m, const Vec3* src, Vec3* dst, std::size_t n);
// Every one of the nine elements, and nothing else, multiplied by s.
void ScaleMat3(Mat3& m, float s);

// Fills the table: entry k = (cos t, sin t) with t = k steps of the float nearest 2 pi / 256,
// accumulated in extended precision.
void FillSinCosTable(SinCosTable& table);
// Rotation about x by ax, then y by ay, then z by az (row-vector convention).
Mat3 EulerMatrix(const SinCosTable& table, AngleIndex ax, AngleIndex ay, AngleIndex az);
// m^-1 into out. A matrix without a finite inverse (determinant 0) leaves out unchanged and
// returns false, so a caller can keep what it had.
bool InverseMat3(const Mat3& m, Mat3& out);

}  // namespace varnel::math
