// The two light maps the raster spans sample instead of lighting each pixel: the sphere light
// map (a lit sphere indexed by a normal's x and y) and the environment map (spot-lit discs).
// One float lane per colour channel; the lights' ramps are merged by per-byte maximum.

#include <emmintrin.h>

#include <array>
#include <cmath>

#include "procedural/light_ramp.h"
#include "procedural/lights.h"

namespace varnel::procedural {

namespace {

constexpr std::uint32_t kAlphaFull = 0xFF000000u;

std::array<RampWeights, 3> AllRampWeights(const Lights& lights) {
  return {MakeRampWeights(lights.records[0]), MakeRampWeights(lights.records[1]),
          MakeRampWeights(lights.records[2])};
}

}  // namespace

void BuildSphereLightMap(const Lights& lights, TextureImages& images) {
  const std::array<RampWeights, 3> weights = AllRampWeights(lights);
  std::uint32_t* out = images.sphere_light_map.data();
  for (int r = 0; r < mesh::kTextureSize; ++r) {
    // (r - 256) / 256 is exact in floats: the centre row and column give exactly 0.
    const float y = static_cast<float>(r - 256) * (1.0f / 256.0f);
    for (int c = 0; c < mesh::kTextureSize; ++c) {
      const float x = static_cast<float>(c - 256) * (1.0f / 256.0f);
      const float z = -std::sqrt(std::fabs(x * x + y * y - 1.0f));
      __m128i colour = _mm_setzero_si128();
      for (int i = 0; i < 3; ++i) {
        const math::Vec3& l = lights.records[i].direction;
        const float d = l.x * x + l.y * y + l.z * z;
        // d exactly 1 contributes nothing (the centre texel for a light straight ahead).
        if (d >= 0.0f && d < 1.0f) colour = _mm_max_epu8(colour, LightRampLanes(weights[i], d));
      }
      out[r * mesh::kTextureSize + c] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(colour)) | kAlphaFull;
    }
  }
}

void BuildEnvironmentMap(const Lights& lights, TextureImages& images) {
  const std::array<RampWeights, 3> weights = AllRampWeights(lights);
  std::array<float, 3> centre_x{}, centre_y{};
  for (int i = 0; i < 3; ++i) {
    centre_x[i] = 256.0f * lights.records[i].direction.x;
    centre_y[i] = 256.0f * lights.records[i].direction.y;
  }
  std::uint32_t* out = images.environment_map.data();
  for (int r = 0; r < mesh::kTextureSize; ++r) {
    for (int c = 0; c < mesh::kTextureSize; ++c) {
      __m128i colour = _mm_setzero_si128();
      for (int i = 0; i < 3; ++i) {
        const float ex = static_cast<float>(c - 256) - centre_x[i];
        const float ey = static_cast<float>(r - 256) - centre_y[i];
        const float distance = std::sqrt(ex * ex + ey * ey);
        float t = (255.0f - distance) * 1.05f / 255.0f;
        t = t > 0.0f ? t : 0.0f;
        t = t < 1.0f ? t : 1.0f;
        colour = _mm_max_epu8(colour, LightRampLanes(weights[i], t));
      }
      out[r * mesh::kTextureSize + c] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(colour)) | kAlphaFull;
    }
  }
}

}  // namespace varnel::procedural
