// The fixed 512 x 512 images kept for the whole run and the lights they are built from.
// Images are row-major, 512 texels per row; texel (column c, row r) is entry 512 r + c.
#pragma once

#include <array>
#include <cstdint>

#include "math/vec.h"
#include "mesh/texture_size.h"

namespace varnel::procedural {

struct TextureImages {
  std::array<std::uint32_t, mesh::kTexels> main_texture{};       // MainTexture: blue, green, red, fourth byte
  std::array<std::uint32_t, mesh::kTexels> sphere_light_map{};   // SphereLightMap
  std::array<std::uint32_t, mesh::kTexels> environment_map{};    // EnvironmentMap
  std::array<std::uint8_t, mesh::kTexels> bump_map{};            // BumpMap: 8-bit heights
};

// Four 16-bit weights in the order blue, green, red, alpha.
using Weights16 = std::array<std::uint16_t, 4>;

struct LightRecord {
  math::Vec3 direction;  // from the object toward the light; unit length after start-up
  Weights16 diffuse{};
  Weights16 ambient{};
  Weights16 specular{};
};

struct PixelLight {
  math::Vec4 direction;  // unit, fourth lane 0
  math::Vec4 diffuse;    // lanes blue, green, red, alpha
  math::Vec4 ambient;
  math::Vec4 specular;
};

struct Lights {
  std::array<LightRecord, 3> records;     // the LightRecords
  std::array<PixelLight, 3> table;        // the PixelLightTable
  std::array<math::Vec3, 3> positions;          // LightPositions, in view coordinates

  // The initial lights (directions not yet normalised).
  Lights();
};

}  // namespace varnel::procedural
