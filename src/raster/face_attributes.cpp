// The spot-light colours of mode 0.

#include "raster/face_attributes.h"

#include "math/vector_ops.h"

namespace varnel::raster {

GouraudLanes SpotLightLanes(const procedural::LightRecord& light, const math::Vec3& light_position, const math::Vec3& position,
                            const math::Vec3& normal, std::int16_t depth) {
  math::Vec3 to_light = math::Subtract(light_position, position);
  math::Normalise(to_light);
  float d = math::Dot(normal, to_light);
  if (!(d > 0.0f)) d = 0.0f;  // also a vertex exactly at the light (no direction)
  float s = d;
  for (int i = 0; i < 5; ++i) s *= s;
  std::int16_t c[3];
  for (int k = 0; k < 3; ++k) {
    float v = s * light.specular[k] + static_cast<float>(light.diffuse[k]) + d * light.ambient[k];
    if (v > 255.0f) v = 255.0f;
    c[k] = RoundSaturate16(v);
  }
  return {c[2], c[0], c[1], depth};
}

}  // namespace varnel::raster
