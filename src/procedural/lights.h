// Lights and the images built from them: the sphere light map, the environment map, the
// generated textures, the bump map and the light positions. Every routine here runs on the
// thread that handles commands and start-up, never while a frame is being drawn (the raster
// and per-pixel workers only read the images).
#pragma once

#include <array>
#include <cstdint>

#include "math/rng16.h"
#include "procedural/images.h"

namespace varnel::procedural {

// A channel-wise ramp from S A / (A + S + D) at d = 0 to S at d = 1, with A, D, S the record's
// ambient, diffuse and specular weights of the channel: S (A + D d + S d^16) / (A + S + D),
// rounded to nearest and saturated to 0..255; a channel whose weights are all 0 (or a NaN d)
// gives 0. Returns the colour with blue in the lowest byte and alpha in the highest.
std::uint32_t LightRamp(const LightRecord& record, float d);

// SphereLightMap: texel (c, r) is the lit normal (x, y, -sqrt|x^2 + y^2 - 1|) with
// x = (c - 256) / 256, y = (r - 256) / 256 (outside the unit disc the sphere is mirrored). Each
// light whose d = direction . normal lies in 0 <= d < 1 adds LightRamp(record, d) by per-byte
// maximum; alpha is 0xFF.
void BuildSphereLightMap(const Lights& lights, TextureImages& images);
// EnvironmentMap: each light paints a disc of radius 255 texels around
// (256 + 256 direction.x, 256 + 256 direction.y), LightRamp(record, t) with
// t = (255 - distance) 1.05 / 255 clamped to 0..1, merged by per-byte maximum (every light
// contributes, also at t = 0, so texels outside every disc hold the ambient level); alpha 0xFF.
void BuildEnvironmentMap(const Lights& lights, TextureImages& images);

// MainTexture patterns of the "texture" button.
// "str.": vertical stripes 16 texels wide, white (0xFFFFFFFF) first, then red (0x00FF0000).
void MakeStripeTexture(TextureImages& images);
// "xor": grey v = (r XOR c) mod 256 in blue, green and red, 0 in the fourth byte.
void MakeXorTexture(TextureImages& images);
// "none": every texel 0xFFFFFFFF.
void MakeWhiteTexture(TextureImages& images);

// Where the bump heights come from: the states of "bumps".
enum class BumpSource : std::uint8_t {
  Random,   // "rand": each height rng(0, 255), in index order (262144 draws)
  Texture,  // "tex": (blue + green + red) / 3 of the MainTexture texel with the same index
};
// BumpMap: the heights from the source, then four passes of SmoothBumpHeights.
void BuildBumpMap(TextureImages& images, math::Rng16& rng, BumpSource source);
// One smoothing pass, in place, in index order i = 0 .. 262143:
// h[i] = (h[i-1] + h[i+1] + h[i-512] + h[i+512]) / 4 (integer division), indices modulo 262144,
// so h[i-1] and h[i-512] are already this pass's values and the map wraps end to start.
void SmoothBumpHeights(std::array<std::uint8_t, mesh::kTexels>& heights);

// Scale every record direction (and every table Direction, whose fourth lane stays 0) to unit
// length.
void NormaliseLightRecords(Lights& lights);
void NormaliseLightTable(Lights& lights);

// "ran. light": new random lights in both forms, all values from rng(lo, hi) (lo .. hi - 1),
// light by light: direction x, y, z = (rng(0, 800) - 400) / 400, then z = -rng(0, 1000) / 800;
// specular blue, green, red, alpha = rng(220, 255); diffuse k = rng(100, specular k) and
// ambient k = rng(1, diffuse k) for blue, green, red. The record directions are left
// unnormalised (the command normalises them next). The table entries are derived: Direction =
// the record direction with z made non-positive, normalised; Diffuse and Ambient = the weights
// halved (integer) as floats; Specular = the weights as floats; every fourth lane 0.
void RandomiseLights(Lights& lights, math::Rng16& rng);
// LightPositions from the table Directions: -1000 (Direction + (0.5, 0.5, 0.5)) - 1000 in each
// of x, y, z.
void ComputeLightPositions(Lights& lights);

}  // namespace varnel::procedural
