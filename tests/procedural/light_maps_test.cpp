// The sphere light map and the environment map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "procedural/lights.h"
#include "procedural/ramp_reference.h"

namespace varnel::procedural {
namespace {

using test::Channel;

std::uint32_t MaxBytes(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) out |= std::max(Channel(a, k), Channel(b, k)) << (8 * k);
  return out;
}

// The reference ramp saturated to a byte's range, as the maps hold it.
double SaturatedRamp(const LightRecord& r, int k, double d) {
  return std::clamp(test::ReferenceRamp(r, k, d), 0.0, 255.0);
}

// Three lights with different colours and directions that are not symmetric in x and y, so that
// a swapped row and column or a mirrored axis shows.
Lights AsymmetricLights() {
  Lights lights;
  lights.records[0] = {{0.6f, -0.3f, -0.74f}, {40, 90, 200, 0}, {10, 20, 30, 0}, {250, 120, 60, 0}};
  lights.records[1] = {{-0.2f, 0.7f, -0.5f}, {150, 10, 60, 0}, {5, 60, 5, 0}, {90, 240, 130, 0}};
  lights.records[2] = {{0.1f, 0.2f, -0.9f}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  NormaliseLightRecords(lights);
  return lights;
}

TEST(SphereLightMap, CentreTexelGetsNothingFromTheLightStraightAhead) {
  Lights lights;
  NormaliseLightRecords(lights);
  auto images = std::make_unique<TextureImages>();
  BuildSphereLightMap(lights, *images);
  // The centre texel's normal is (0, 0, -1): light 0 has d = 1 exactly, which contributes nothing;
  // lights 1 and 2 have d = 1 / sqrt(1.5) and colour it.
  const std::uint32_t centre = images->sphere_light_map[256 * 512 + 256];
  const float d1 = -lights.records[1].direction.z, d2 = -lights.records[2].direction.z;
  EXPECT_EQ(centre, MaxBytes(LightRamp(lights.records[1], d1), LightRamp(lights.records[2], d2)) | 0xFF000000u);
  // With light 0 the blue and green bytes would be its specular peak, 255.
  EXPECT_LT(Channel(centre, 0), 255u);
  EXPECT_LT(Channel(centre, 1), 255u);
}

TEST(SphereLightMap, MatchesTheLitSphereTexelByTexel) {
  const Lights lights = AsymmetricLights();
  auto images = std::make_unique<TextureImages>();
  BuildSphereLightMap(lights, *images);
  int compared = 0;
  for (int r = 0; r < 512; ++r) {
    for (int c = 0; c < 512; ++c) {
      const double x = (c - 256) / 256.0, y = (r - 256) / 256.0;
      const double z = -std::sqrt(std::fabs(x * x + y * y - 1));
      double expected[4] = {0, 0, 0, 0};
      bool near_edge = false;
      for (const LightRecord& l : lights.records) {
        const double d = l.direction.x * x + l.direction.y * y + l.direction.z * z;
        near_edge |= std::fabs(d) < 1e-5 || std::fabs(d - 1) < 1e-5;
        if (d < 0 || d >= 1) continue;
        for (int k = 0; k < 4; ++k) expected[k] = std::max(expected[k], SaturatedRamp(l, k, d));
      }
      const std::uint32_t texel = images->sphere_light_map[r * 512 + c];
      ASSERT_EQ(Channel(texel, 3), 0xFFu) << c << "," << r;
      if (near_edge) continue;  // a light's on/off edge may fall either way in floats
      ++compared;
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(static_cast<double>(Channel(texel, k)), expected[k], 0.52) << c << "," << r << " k " << k;
    }
  }
  EXPECT_GT(compared, 262000);
}

TEST(EnvironmentMap, MatchesTheSpotLitDiscsTexelByTexel) {
  const Lights lights = AsymmetricLights();
  auto images = std::make_unique<TextureImages>();
  BuildEnvironmentMap(lights, *images);
  for (int r = 0; r < 512; ++r) {
    for (int c = 0; c < 512; ++c) {
      double expected[4] = {0, 0, 0, 0};
      for (const LightRecord& l : lights.records) {
        const double dist = std::hypot(c - 256 - 256.0 * l.direction.x, r - 256 - 256.0 * l.direction.y);
        const double t = std::clamp((255 - dist) * 1.05 / 255, 0.0, 1.0);
        for (int k = 0; k < 4; ++k) expected[k] = std::max(expected[k], SaturatedRamp(l, k, t));
      }
      const std::uint32_t texel = images->environment_map[r * 512 + c];
      ASSERT_EQ(Channel(texel, 3), 0xFFu);
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(static_cast<double>(Channel(texel, k)), expected[k], 0.52) << c << "," << r << " k " << k;
    }
  }
  // Light 0's disc centre: (256 + 256 x, 256 + 256 y) holds its full specular colour.
  const math::Vec3& d0 = lights.records[0].direction;
  const int cx = static_cast<int>(std::lround(256 + 256 * d0.x)), cy = static_cast<int>(std::lround(256 + 256 * d0.y));
  EXPECT_EQ(Channel(images->environment_map[cy * 512 + cx], 0), 250u);
}

// Directions whose x or y lie far beyond 1 put every disc off the map: every texel holds the
// ambient level S A / (A + S + D) of the brightest light per channel.
TEST(EnvironmentMap, DiscsOffTheMapLeaveTheAmbientLevel) {
  Lights lights;
  lights.records[0].direction = {3.0f, 0.0f, -1.0f};
  lights.records[1].direction = {0.0f, -3.0f, -1.0f};
  lights.records[2].direction = {-2.5f, 2.5f, -1.0f};
  auto images = std::make_unique<TextureImages>();
  BuildEnvironmentMap(lights, *images);
  std::uint32_t ambient = 0;
  for (const LightRecord& l : lights.records) ambient = MaxBytes(ambient, LightRamp(l, 0.0f));
  ambient |= 0xFF000000u;
  // Initial lights: blue max(11.9, 0.5, 16.2), green max(59.4, 0.5, 26.7), red max(2.6, 1.0, 54.8).
  EXPECT_EQ(ambient, 0xFF373B10u);
  EXPECT_TRUE(std::all_of(images->environment_map.begin(), images->environment_map.end(),
                          [&](std::uint32_t t) { return t == ambient; }));
}

}  // namespace
}  // namespace varnel::procedural
