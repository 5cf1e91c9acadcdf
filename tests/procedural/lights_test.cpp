// The light ramp, normalising, "ran. light" and the light positions.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "procedural/light_ramp.h"
#include "procedural/lights.h"
#include "procedural/ramp_reference.h"

namespace varnel::procedural {
namespace {

using test::Channel;
using test::ReferenceRamp;

struct RampCase {
  const char* name;
  LightRecord record;
  float d;
  // Packed with channel 0, blue, in the lowest byte, then green, red and alpha, the order in which
  // Channel() takes them out.
  std::uint32_t expected;
};

TEST(LightRamp, EndpointsSaturationAndZeroWeights) {
  // The braces give direction, diffuse, ambient, specular, in that order, so light0 has D = 51, A
  // = 15 and S = 255 in blue.
  const LightRecord light0 = {{0, 0, -1}, {51, 71, 11, 0}, {15, 99, 17, 0}, {255, 255, 5, 0}};
  const LightRecord bright = {{0, 0, -1}, {100, 0, 0, 0}, {0, 0, 0, 0}, {300, 10, 0, 0}};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // In the row with d = 4, d^16 is 4294967296, so even red with S = 5 comes to about 3.25e9. That
  // is beyond a signed 32-bit integer, so a conversion made before the clamp would not give 255.
  const RampCase cases[] = {
      // d = 0: S A / (A + S + D): 255 * 15 / 321 = 11.9, 255 * 99 / 425 = 59.4, 5 * 17 / 33 = 2.6.
      {"d0 is the ambient level", light0, 0.0f, 0x00033B0Cu},
      // d = 1: exactly S in every channel.
      {"d1 is the specular weight", light0, 1.0f, 0x0005FFFFu},
      // S = 300 peaks above a byte and saturates; the all-zero channels (red, alpha) give 0.
      {"peak above 255 saturates", bright, 1.0f, 0x00000AFFu},
      // d = -1: d^16 = 1, blue 300 (0 - 100 + 300) / 400 = 150, green 10 (0 + 10) / 10 = 10.
      {"negative d", bright, -1.0f, 0x00000A96u},
      {"d far above 1 saturates", light0, 4.0f, 0x00FFFFFFu},
      {"NaN gives 0", light0, nan, 0u},
  };
  for (const RampCase& c : cases) EXPECT_EQ(LightRamp(c.record, c.d), c.expected) << c.name;
}

// Two checks run at each d: the lane form must equal LightRamp in every bit, and LightRamp must
// lie within rounding of the double reference. Together they tie both forms to the formula.
TEST(LightRamp, FollowsTheFormulaAndTheLaneFormAgreesBitForBit) {
  // The last record has a non-zero alpha and an all-zero red, so the fourth lane and the zero-sum
  // case are also covered in the lane form.
  const LightRecord records[] = {
      {{0, 0, -1}, {51, 71, 11, 0}, {15, 99, 17, 0}, {255, 255, 5, 0}},
      {{0, 0, -1}, {1, 255, 1, 0}, {1, 1, 1, 0}, {255, 255, 255, 0}},
      {{0, 0, -1}, {13, 1, 1, 0}, {70, 30, 70, 0}, {25, 255, 255, 0}},
      {{0, 0, -1}, {200, 3, 0, 9}, {0, 40, 0, 2}, {254, 220, 0, 230}},
  };
  for (const LightRecord& record : records) {
    const RampWeights weights = MakeRampWeights(record);
    // d runs from -0.25 to 1.25, past both ends of 0..1. Steps of 1/256 are exact in a float, so
    // the reference sees the very same d.
    for (int step = -64; step <= 320; ++step) {
      const float d = static_cast<float>(step) / 256.0f;
      const std::uint32_t colour = LightRamp(record, d);
      // The packed colour sits in the lowest 32 bits of the register, which is all that this
      // intrinsic reads.
      const std::uint32_t lanes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(LightRampLanes(weights, d)));
      ASSERT_EQ(lanes, colour) << "d = " << d;
      for (int k = 0; k < 4; ++k) {
        const double v = ReferenceRamp(record, k, d);
        // ReferenceRamp does not saturate, so its value is held to a byte's range here before the
        // comparison.
        const double expected = std::fmin(std::fmax(v, 0.0), 255.0);
        // Rounding to the nearest integer accounts for up to 0.5, as with 11.9 stored as 12; the
        // extra 1e-3 leaves room for float error in the ramp.
        ASSERT_NEAR(static_cast<double>(Channel(colour, k)), expected, 0.5 + 1e-3) << "d = " << d << " k = " << k;
      }
    }
  }
}

TEST(NormaliseLights, UnitDirectionsAndZeroFourthLane) {
  Lights lights;
  lights.table[1].direction.w = 0.0f;
  NormaliseLightRecords(lights);
  NormaliseLightTable(lights);
  EXPECT_EQ(lights.records[0].direction, (math::Vec3{0, 0, -1}));  // exactly: the sphere map's centre relies on it
  // The start directions of lights 1 and 2 have length sqrt(1.5), so normalising multiplies each
  // component by k, about 0.8165: x = -0.5 becomes about -0.408.
  const float k = 1.0f / std::sqrt(1.5f);
  EXPECT_NEAR(lights.records[1].direction.x, -0.5f * k, 1e-6f);
  EXPECT_NEAR(lights.records[2].direction.z, -k, 1e-6f);
  for (int i = 0; i < 3; ++i) {
    const math::Vec3& r = lights.records[i].direction;
    const math::Vec4& t = lights.table[i].direction;
    EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z, 1.0f, 1e-6f) << i;
    EXPECT_NEAR(t.x * t.x + t.y * t.y + t.z * t.z, 1.0f, 1e-6f) << i;
    EXPECT_EQ(t.w, 0.0f) << i;
  }
  // The weights are untouched.
  EXPECT_EQ(lights.table[0].specular, (math::Vec4{235, 235, 5, 1}));
  // Records hold 16-bit integer weights and the table holds floats, so one of each is compared to
  // show that normalising changes directions alone.
  EXPECT_EQ(lights.records[2].ambient, (Weights16{70, 30, 70, 0}));
}

TEST(RandomiseLights, DrawsInOrderAndDerivesTheTable) {
  Lights lights;
  math::Rng16 rng{0x1234};
  // The copy must be taken before RandomiseLights advances rng. It then repeats the draws in the
  // expected order, and one draw added, dropped or swapped shifts the values after it.
  math::Rng16 replay = rng;
  RandomiseLights(lights, rng);
  for (int i = 0; i < 3; ++i) {
    const LightRecord& record = lights.records[i];
    // The upper bound of a draw is exclusive, so x and y run from -1 to 399/400.
    const float x = static_cast<float>(replay(0, 800) - 400) / 400.0f;
    const float y = static_cast<float>(replay(0, 800) - 400) / 400.0f;
    replay(0, 800);  // z is drawn, then replaced
    // The draw is 0..999, so z lies between -1.24875 and 0 and is never positive.
    const float z = -static_cast<float>(replay(0, 1000)) / 800.0f;
    // The record keeps the direction as drawn, not normalised, hence the exact comparison; only
    // the table entry below has unit length.
    EXPECT_EQ(record.direction, (math::Vec3{x, y, z})) << i;
    // Zero-initialising matters for diffuse and ambient: only three channels are drawn for them,
    // and the fourth is expected to be 0.
    Weights16 specular{}, diffuse{}, ambient{};
    for (int k = 0; k < 4; ++k) specular[k] = static_cast<std::uint16_t>(replay(220, 255));
    // Each bound is the weight just drawn for the same channel, so ambient < diffuse < specular.
    // The ranges cannot be empty, as specular is at least 220 and diffuse at least 100.
    for (int k = 0; k < 3; ++k) diffuse[k] = static_cast<std::uint16_t>(replay(100, specular[k]));
    for (int k = 0; k < 3; ++k) ambient[k] = static_cast<std::uint16_t>(replay(1, diffuse[k]));
    EXPECT_EQ(record.specular, specular) << i;
    EXPECT_EQ(record.diffuse, diffuse) << i;
    EXPECT_EQ(record.ambient, ambient) << i;

    const PixelLight& entry = lights.table[i];
    const float length = std::sqrt(x * x + y * y + z * z);
    EXPECT_NEAR(entry.direction.x, x / length, 1e-6f) << i;
    EXPECT_NEAR(entry.direction.y, y / length, 1e-6f) << i;
    EXPECT_NEAR(entry.direction.z, z / length, 1e-6f) << i;
    // The halving is done in integers before the conversion, so a diffuse weight of 101 gives 50,
    // not 50.5. Specular is not halved, and its drawn fourth channel is replaced by 0 in the
    // table.
    EXPECT_EQ(entry.diffuse, (math::Vec4{float(diffuse[0] / 2), float(diffuse[1] / 2), float(diffuse[2] / 2), 0}));
    EXPECT_EQ(entry.ambient, (math::Vec4{float(ambient[0] / 2), float(ambient[1] / 2), float(ambient[2] / 2), 0}));
    EXPECT_EQ(entry.specular, (math::Vec4{float(specular[0]), float(specular[1]), float(specular[2]), 0}));
  }
  EXPECT_EQ(rng.state, replay.state);  // 14 draws per light, no more
}

// Every generator state as the seed: the weights stay in their ranges, channel by channel, and
// the directions are finite and non-zero (no state draws x = y = z = 0), with the table's z <= 0.
TEST(RandomiseLights, RangesHoldForEverySeed) {
  // The counter is wider than the 16-bit state because a 16-bit one would wrap to 0 and never
  // reach 65536.
  for (std::uint32_t seed = 0; seed < 65536; ++seed) {
    Lights lights;
    math::Rng16 rng{static_cast<std::uint16_t>(seed)};
    RandomiseLights(lights, rng);
    // RandomiseLights leaves the records' directions unnormalised, so this call is needed before
    // their length is checked; the table's are already unit vectors.
    NormaliseLightRecords(lights);
    for (int i = 0; i < 3; ++i) {
      const LightRecord& r = lights.records[i];
      for (int k = 0; k < 4; ++k) ASSERT_TRUE(r.specular[k] >= 220 && r.specular[k] <= 254) << seed;
      for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(r.diffuse[k] >= 100 && r.diffuse[k] < r.specular[k]) << seed;
        ASSERT_TRUE(r.ambient[k] >= 1 && r.ambient[k] < r.diffuse[k]) << seed;
      }
      const math::Vec3& d = r.direction;
      ASSERT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.0f, 1e-5f) << seed;
      const math::Vec4& t = lights.table[i].direction;
      ASSERT_NEAR(t.x * t.x + t.y * t.y + t.z * t.z, 1.0f, 1e-5f) << seed;
      // Zero is allowed because the z draw can be 0.
      ASSERT_LE(t.z, 0.0f) << seed;
      ASSERT_EQ(t.w, 0.0f) << seed;
    }
  }
}

// Each component is -1000 (v + 0.5) - 1000: v = -1 gives 500 - 1000 = -500, v = 0 gives -1500 and
// v = 1 gives -2500.
TEST(ComputeLightPositions, MinusThousandTimesShiftedDirectionMinusThousand) {
  struct Case {
    math::Vec4 direction;
    math::Vec3 expected;
  };
  const Case cases[] = {
      {{0, 0, -1, 0}, {-1500, -1500, -500}},
      {{1, 0, 0, 0}, {-2500, -1500, -1500}},
      {{-0.5f, 0.5f, -0.25f, 0}, {-1000, -2000, -1250}},
  };
  Lights lights;
  // Only the table's directions are set, so the positions must come from the table and not from
  // the records. Each light gets its own direction, so mixed-up indices would show.
  for (int i = 0; i < 3; ++i) lights.table[i].direction = cases[i].direction;
  ComputeLightPositions(lights);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lights.positions[i], cases[i].expected) << i;
}

}  // namespace
}  // namespace varnel::procedural
