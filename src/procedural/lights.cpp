// Lights and light maps. (Placeholder until the render core lands.)

#include "procedural/lights.h"

namespace varnel::procedural {

std::uint32_t LightRamp(const LightRecord&, float) { return 0; }
void BuildSphereLightMap(const Lights&, TextureImages&) {}
void BuildEnvironmentMap(const Lights&, TextureImages&) {}
void MakeStripeTexture(TextureImages&) {}
void MakeXorTexture(TextureImages&) {}
void MakeWhiteTexture(TextureImages&) {}
void BuildBumpMap(TextureImages&, Rng16&, std::uint8_t) {}
void NormaliseLightRecords(Lights&) {}
void NormaliseLightTable(Lights&) {}
void RandomiseLights(Lights&, Rng16&) {}
void ComputeLightPositions(Lights&) {}

}  // namespace varnel::procedural
