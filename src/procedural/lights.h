// Lights and the images built from them: the sphere light map, the environment map, the
// generated textures, the bump map and the light positions.
#pragma once

#include <cstdint>

#include "math/rng16.h"
#include "procedural/images.h"

namespace varnel::procedural {

// A channel-wise ramp from S A / (A + S + D) at d = 0 to S at d = 1; a 32-bit colour.
std::uint32_t LightRamp(const LightRecord& record, float d);
void BuildSphereLightMap(const Lights& lights, TextureImages& images);
void BuildEnvironmentMap(const Lights& lights, TextureImages& images);
void MakeStripeTexture(TextureImages& images);
void MakeXorTexture(TextureImages& images);
void MakeWhiteTexture(TextureImages& images);
// bumps_state: the state of "bumps", 0 "rand" (heights from rng) or 1 "tex" (from the MainTexture).
void BuildBumpMap(TextureImages& images, Rng16& rng, std::uint8_t bumps_state);
void NormaliseLightRecords(Lights& lights);
void NormaliseLightTable(Lights& lights);
void RandomiseLights(Lights& lights, Rng16& rng);
void ComputeLightPositions(Lights& lights);

}  // namespace varnel::procedural
