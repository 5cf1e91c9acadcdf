// MakeRing: points on the unit circle, and the jitter drawn from the whole JitterTable.

#include "procedural/ring_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace varnel::procedural {
namespace {

TEST(MakeRing, EvenCountGoesOnceRound) {
  std::vector<math::Vec3> ring(10);
  MakeRing(ring, nullptr);
  // Step pi / 5: point 0 at (1, 0, 0), point 5 half way round, all on the unit circle at z = 0.
  EXPECT_EQ(ring[0], (math::Vec3{1, 0, 0}));
  EXPECT_NEAR(ring[5].x, -1.0f, 1e-6f);
  EXPECT_NEAR(ring[5].y, 0.0f, 1e-6f);
  EXPECT_NEAR(ring[2].x, std::cos(0.4 * M_PI), 1e-6);
  EXPECT_NEAR(ring[2].y, std::sin(0.4 * M_PI), 1e-6);
  for (const math::Vec3& p : ring) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 1e-6f);
    EXPECT_EQ(p.z, 0.0f);
  }
}

TEST(MakeRing, TooFewPointsForAStepStayFinite) {
  // One point (half = 0) and 15 jittered points ((15 / 8) / 2 = 0) take a step of pi.
  std::vector<math::Vec3> one(1);
  MakeRing(one, nullptr);
  EXPECT_EQ(one[0], (math::Vec3{1, 0, 0}));
  math::Rng16 rng{7};
  std::vector<math::Vec3> few(15);
  MakeRing(few, &rng);
  for (const math::Vec3& p : few) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(few[1].x, -1.0f, 0.3f);
}

TEST(MakeRing, JitterWindsTwentyFourPointsPerTurnAndMovesEachComponentLessThanThreeTenths) {
  math::Rng16 rng{1234};
  math::Rng16 reference = rng;
  std::vector<math::Vec3> ring(200);
  MakeRing(ring, &rng);
  // Step pi / 12 ((200 / 8) / 2 = 12): point i sits near angle i pi / 12, moved by (J - 300) / 1000
  // with J in 1..599, J[3i .. 3i + 2] the first draws of the generator in order.
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const double a = static_cast<double>(i) * M_PI / 12.0;
    const float jx = static_cast<float>(reference(1, 600) - 300) / 1000.0f;
    const float jy = static_cast<float>(reference(1, 600) - 300) / 1000.0f;
    const float jz = static_cast<float>(reference(1, 600) - 300) / 1000.0f;
    ASSERT_NEAR(ring[i].x, std::cos(a) + jx, 1e-6) << i;
    ASSERT_NEAR(ring[i].y, std::sin(a) + jy, 1e-6) << i;
    ASSERT_FLOAT_EQ(ring[i].z, jz) << i;
    ASSERT_LE(std::abs(jx), 0.299f);
    ASSERT_LE(std::abs(jz), 0.299f);
  }
  // The whole table was refilled: the generator stands 63750 draws on.
  for (std::size_t k = 600; k < kJitterTableSize; ++k) reference(1, 600);
  EXPECT_EQ(rng.state, reference.state);
}

TEST(MakeRing, EveryJitteredRingIsNew) {
  math::Rng16 rng{99};
  std::vector<math::Vec3> first(200), second(200);
  MakeRing(first, &rng);
  MakeRing(second, &rng);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace varnel::procedural
