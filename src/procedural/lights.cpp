// The light ramp, normalising, random lights and the light positions.

#include "procedural/lights.h"

#include <cmath>

#include "math/vector_ops.h"
#include "procedural/light_ramp.h"

namespace varnel::procedural {

// The reciprocal is worked out once per record, so a map builder can ramp every texel without a
// division. With ambient 50, diffuse 100 and specular 200 the sum is 350: the channel gives 50 x
// 200 / 350, rounded to 29, at d = 0 and the full 200 at d = 1.
RampWeights MakeRampWeights(const LightRecord& record) {
  RampWeights w{};
  for (int k = 0; k < 4; ++k) {
    w.ambient[k] = static_cast<float>(record.ambient[k]);
    w.diffuse[k] = static_cast<float>(record.diffuse[k]);
    w.specular[k] = static_cast<float>(record.specular[k]);
    const float sum = w.ambient[k] + w.specular[k] + w.diffuse[k];
    w.inverse_sum[k] = sum > 0.0f ? 1.0f / sum : 0.0f;
  }
  return w;
}

std::uint32_t LightRamp(const LightRecord& record, float d) {
  const RampWeights w = MakeRampWeights(record);
  std::uint32_t colour = 0;
  // Each channel comes back saturated to 0..255, so the shifted bytes cannot overlap.
  for (int k = 0; k < 4; ++k) colour |= LightRampChannel(w, k, d) << (8 * k);
  return colour;
}

// math::Normalise scales by 1 / sqrt (no estimate): the centre texel of the sphere map relies on
// (0, 0, -1) staying exactly itself, so that its d is exactly 1.
void NormaliseLightRecords(Lights& lights) {
  for (LightRecord& record : lights.records) math::Normalise(record.direction);
}

void NormaliseLightTable(Lights& lights) {
  for (PixelLight& light : lights.table) {
    math::Normalise(light.direction);
    // Set after the call, so the lane is 0 whatever the normalising leaves in it.
    light.direction.w = 0.0f;
  }
}

void RandomiseLights(Lights& lights, math::Rng16& rng) {
  for (LightRecord& record : lights.records) {
    math::Vec3& direction = record.direction;
    direction.x = static_cast<float>(rng(0, 800) - 400) / 400.0f;
    direction.y = static_cast<float>(rng(0, 800) - 400) / 400.0f;
    direction.z = static_cast<float>(rng(0, 800) - 400) / 400.0f;
    // Replaces the z just drawn, but that draw still advances the generator: without it every
    // later value would shift.
    direction.z = -static_cast<float>(rng(0, 1000)) / 800.0f;
    // Specular comes first because it bounds diffuse, which in turn bounds ambient. As the upper
    // limit is exclusive, a specular of 220 allows diffuse up to 219, and the smallest diffuse,
    // 100, still leaves ambient 1..99.
    for (int k = 0; k < 4; ++k) record.specular[k] = static_cast<std::uint16_t>(rng(220, 255));
    for (int k = 0; k < 3; ++k) record.diffuse[k] = static_cast<std::uint16_t>(rng(100, record.specular[k]));
    for (int k = 0; k < 3; ++k) record.ambient[k] = static_cast<std::uint16_t>(rng(1, record.diffuse[k]));
  }
  for (int i = 0; i < 3; ++i) {
    const LightRecord& record = lights.records[i];
    PixelLight& light = lights.table[i];
    // A copy is normalised, so the record keeps its drawn length.
    math::Vec3 direction{record.direction.x, record.direction.y, -std::fabs(record.direction.z)};
    math::Normalise(direction);
    light.direction = {direction.x, direction.y, direction.z, 0.0f};
    // The division is done on integers before the conversion: 101 becomes 50, not 50.5.
    const auto halved = [](const Weights16& weights) {
      return math::Vec4{static_cast<float>(weights[0] / 2), static_cast<float>(weights[1] / 2),
                  static_cast<float>(weights[2] / 2), 0.0f};
    };
    light.diffuse = halved(record.diffuse);
    light.ambient = halved(record.ambient);
    light.specular = {static_cast<float>(record.specular[0]), static_cast<float>(record.specular[1]),
                      static_cast<float>(record.specular[2]), 0.0f};
  }
}

void ComputeLightPositions(Lights& lights) {
  for (int i = 0; i < 3; ++i) {
    const math::Vec4& d = lights.table[i].direction;
    // A component of -1 gives -500, 0 gives -1500 and 1 gives -2500, so the table directions must
    // be up to date before this runs.
    lights.positions[i] = {-1000.0f * (d.x + 0.5f) - 1000.0f, -1000.0f * (d.y + 0.5f) - 1000.0f,
                           -1000.0f * (d.z + 0.5f) - 1000.0f};
  }
}

}  // namespace varnel::procedural
