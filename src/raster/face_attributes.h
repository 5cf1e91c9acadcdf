// The per-vertex attributes the raster worker prepares for the fillers: light-map colours,
// their flat average, environment coordinates and the spot-light colours of mode 0.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "procedural/images.h"
#include "raster/gouraud_filler.h"

namespace varnel::raster {

// Truncated toward zero and saturated to -32768..32767; NaN gives 32767.
inline std::int16_t TruncSaturate16(float v) { return static_cast<std::int16_t>(_mm_cvttss_si32(Clamp16(v))); }

// The SphereLightMap texel index of a rotated normal: column round(255 nx + 255), row
// round(255 ny + 255). A unit normal gives 0..510; longer or broken normals are held to the map
// (0..511, NaN at the far end) instead of reading outside it.
inline std::uint32_t LightMapIndex(const math::Vec3& normal) {
  const __m128 scaled =
      _mm_add_ps(_mm_mul_ps(_mm_setr_ps(normal.x, normal.y, 0, 0), _mm_set1_ps(255.0f)), _mm_set1_ps(255.0f));
  const __m128 held = _mm_max_ps(_mm_min_ps(scaled, _mm_set1_ps(511.0f)), _mm_setzero_ps());
  const __m128i i = _mm_cvtps_epi32(held);
  const std::uint32_t column = static_cast<std::uint32_t>(_mm_cvtsi128_si32(i));
  const std::uint32_t row = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(i, 4)));
  return row * mesh::kTextureSize + column;
}

// Each of the four bytes: (t0 + t1 + t2) x 21845 / 65536, rounded down.
inline std::uint32_t FlatColour(std::uint32_t t0, std::uint32_t t1, std::uint32_t t2) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum = ((t0 >> shift) & 0xFFu) + ((t1 >> shift) & 0xFFu) + ((t2 >> shift) & 0xFFu);
    out |= ((sum * 21845u) >> 16) << shift;
  }
  return out;
}

// The Gouraud lanes of a light-map texel: its blue, green and red bytes and the depth.
inline GouraudLanes LanesOfTexel(std::uint32_t texel, std::int16_t depth) {
  return {static_cast<std::int16_t>(texel & 0xFFu), static_cast<std::int16_t>((texel >> 8) & 0xFFu),
          static_cast<std::int16_t>((texel >> 16) & 0xFFu), depth};
}

// Environment coordinates of a rotated normal: u = trunc(255 nx + 255), v = trunc(255 ny + 255).
struct EnvironmentCoords {
  std::int16_t u = 0, v = 0;
};
inline EnvironmentCoords EnvironmentCoordsOf(const math::Vec3& normal) {
  return {TruncSaturate16(255.0f * normal.x + 255.0f), TruncSaturate16(255.0f * normal.y + 255.0f)};
}

// The spot-light colour of mode 0 at one vertex: L = light_position - position (centred screen
// coordinates), normalised; d = max(0, N . L); s = d^32; for each channel k of light 0's record,
// c_k = min(255, s specular_k + diffuse_k + d ambient_k) rounded to nearest. The lanes are
// (blue = c2, green = c0, red = c1, depth).
GouraudLanes SpotLightLanes(const procedural::LightRecord& light, const math::Vec3& light_position, const math::Vec3& position,
                            const math::Vec3& normal, std::int16_t depth);

}  // namespace varnel::raster
