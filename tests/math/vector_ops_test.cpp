// The numeric toolkit: angle table, Euler matrix, inverse, transforms, Rng16 and the Dot kernels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "math/rng16.h"
#include "math/vector_ops.h"

namespace varnel::math {
namespace {

TEST(SinCosTable, CardinalEntries) {
  SinCosTable table;
  FillSinCosTable(table);
  EXPECT_EQ(table[0].cos, 1.0f);
  EXPECT_EQ(table[0].sin, 0.0f);
  EXPECT_NEAR(table[64].cos, 0.0f, 1e-6f);
  EXPECT_NEAR(table[64].sin, 1.0f, 1e-6f);
  EXPECT_NEAR(table[128].cos, -1.0f, 1e-6f);
  EXPECT_NEAR(table[128].sin, 0.0f, 1e-6f);
  // The step is the float 0x3CC90FDA, a little below 2 pi / 256: entry 255 lies just short of a turn.
  EXPECT_NEAR(table[255].sin, std::sin(255 * static_cast<double>(0.024543691f)), 1e-7);
}

TEST(EulerMatrix, IdentityAndQuarterTurnAboutY) {
  SinCosTable table;
  FillSinCosTable(table);
  Mat3 identity;
  identity.m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(EulerMatrix(table, 0, 0, 0), identity);
  const Vec3 turned = Transform(EulerMatrix(table, 0, 64, 0), {1, 0, 0});
  EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
  EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
  EXPECT_NEAR(turned.z, -1.0f, 1e-6f);
}

TEST(EulerMatrix, RotatesAboutXThenYThenZ) {
  SinCosTable table;
  FillSinCosTable(table);
  // x by a quarter turn takes y to z; y by a quarter turn then takes z to x; z keeps x.
  const Vec3 p = Transform(EulerMatrix(table, 64, 64, 0), {0, 1, 0});
  EXPECT_NEAR(p.x, 1.0f, 1e-6f);
  EXPECT_NEAR(p.y, 0.0f, 1e-6f);
  EXPECT_NEAR(p.z, 0.0f, 1e-6f);
}

TEST(InverseMat3, IdentityDiagonalAndSingular) {
  Mat3 identity, inverse;
  identity.m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  ASSERT_TRUE(InverseMat3(identity, inverse));
  EXPECT_EQ(inverse, identity);
  Mat3 diagonal;
  diagonal.m = {2, 0, 0, 0, 4, 0, 0, 0, 8};
  ASSERT_TRUE(InverseMat3(diagonal, inverse));
  Mat3 expected;
  expected.m = {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f};
  EXPECT_EQ(inverse, expected);
  // A zoom of zero makes the view transform singular: the caller keeps what it had.
  Mat3 zero, kept = expected;
  EXPECT_FALSE(InverseMat3(zero, kept));
  EXPECT_EQ(kept, expected);
}

TEST(Transforms, InPlaceAffineAndScale) {
  Mat3 m;
  m.m = {0, 1, 0, -1, 0, 0, 0, 0, 2};
  Vec3 points[2] = {{1, 2, 3}, {-4, 5, 0.5f}};
  TransformArray(m, points, points, 2);  // source and destination may be the same array
  EXPECT_EQ(points[0], (Vec3{-2, 1, 6}));
  EXPECT_EQ(points[1], (Vec3{-5, -4, 1}));
  AffineMatrix a;
  a.row = {Vec4{1, 0, 0, 9}, Vec4{0, 1, 0, 9}, Vec4{0, 0, 1, 9}, Vec4{10, 20, 30, 9}};
  TransformArrayAffine(a, points, points, 1);
  EXPECT_EQ(points[0], (Vec3{8, 21, 36}));
  TransformArray(m, points, points, 0);
  EXPECT_EQ(points[0], (Vec3{8, 21, 36}));

  struct {
    Mat3 m;
    float after;
  } guarded;
  guarded.m.m = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  guarded.after = 42.0f;
  ScaleMat3(guarded.m, 2.0f);
  EXPECT_EQ(guarded.m.m[8], 18.0f);
  EXPECT_EQ(guarded.after, 42.0f);
}

TEST(Normalise, UnitLengthFourLaneScalesW) {
  Vec3 v{3, 0, 4};
  Normalise(v);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  Vec4 w{0.5f, 0.5f, 1.0f, 2.0f};
  Normalise(w);
  EXPECT_NEAR(w.x * w.x + w.y * w.y + w.z * w.z, 1.0f, 1e-6f);
  EXPECT_NEAR(w.w, 2.0f / std::sqrt(1.5f), 1e-6f);
  Vec3 zero{};
  Normalise(zero);
  EXPECT_FALSE(std::isfinite(zero.x));
}

TEST(Cross, RightHandedAndFourLaneW) {
  EXPECT_EQ(Cross(Vec3{1, 0, 0}, Vec3{0, 1, 0}), (Vec3{0, 0, 1}));
  EXPECT_EQ(Cross(Vec4{0, 1, 0, 7}, Vec4{0, 0, 1, 7}), (Vec4{1, 0, 0, 0}));
}

TEST(Dot, ShuffleAndHorizontalAddKernelsAgreeBitForBit) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1e4f, 1e4f);
  for (int i = 0; i < 100000; ++i) {
    const Vec3 a{value(random), value(random), value(random)};
    const Vec3 b{value(random), value(random), value(random)};
    const float shuffle = DotShuffle(a, b), hadd = DotHorizontalAdd(a, b);
    ASSERT_EQ(std::memcmp(&shuffle, &hadd, sizeof shuffle), 0) << i;
  }
  // Negative zero products: both kernels add the zero w lane the same way.
  const float s = DotShuffle({-0.0f, 0, 0}, {1, 0, 0}), h = DotHorizontalAdd({-0.0f, 0, 0}, {1, 0, 0});
  EXPECT_EQ(std::signbit(s), std::signbit(h));
  EXPECT_EQ(Dot(Vec3{1, 2, 3}, Vec3{4, 5, 6}), 32.0f);
}

TEST(Rng16, SequenceFromStateZero) {
  Rng16 rng;
  EXPECT_EQ(rng(0, 256), 0x12);
  EXPECT_EQ(rng.state, 0x1249);
  // Each step adds 0x9248 and rotates right by 3 within 16 bits.
  std::uint16_t s = 0x1249;
  for (int i = 0; i < 1000; ++i) {
    s = static_cast<std::uint16_t>(s + 0x9248);
    s = static_cast<std::uint16_t>((s >> 3) | (s << 13));
    const std::int32_t r = rng(-1000, 1000);
    ASSERT_EQ(rng.state, s);
    ASSERT_EQ(r, static_cast<std::int16_t>((2000u * s >> 16) - 1000));
  }
}

TEST(Rng16, RangeNeverReachesHi) {
  Rng16 rng;
  bool saw_low = false;
  for (int i = 0; i < 65536; ++i) {
    const std::int32_t r = rng(-1000, 1000);
    ASSERT_GE(r, -1000);
    ASSERT_LT(r, 1000);
    saw_low |= r == -1000;
  }
  EXPECT_TRUE(saw_low);
}

}  // namespace
}  // namespace varnel::math
