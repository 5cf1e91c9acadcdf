// ModeTraits: per drawing model, the attributes the raster worker prepares per face and the
// number of raster workers; and the depth conventions of the modes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace varnel::render {

// Preparation flags of a ModeTraits entry; what each one prepares is the raster worker's
// business (raster/face_attributes.h).
namespace trait {
inline constexpr std::uint8_t kLightMapColours = 0x01;    // SphereLightMap texel per vertex
inline constexpr std::uint8_t kEnvironmentCoords = 0x02;  // (u, v) from the rotated normal
inline constexpr std::uint8_t kTextureCoords = 0x04;      // the vertices' TextureCoords
inline constexpr std::uint8_t kKeepColours = 0x08;        // Gouraud: one colour per vertex, not averaged
inline constexpr std::uint8_t kNoEffect = 0x10;           // set in the per-pixel modes; nothing here
inline constexpr std::uint8_t kRegionWords = 0x20;        // the region as four 32-bit values
inline constexpr std::uint8_t kFloatDepth = 0x40;         // z kept as floats
inline constexpr std::uint8_t kVertexNormals = 0x80;      // the three rotated vertex normals
}  // namespace trait

struct ModeTraits {
  std::uint8_t flags;
  std::uint8_t worker_count;  // 1, 2 or 4 raster workers; 0 for depth peeling (no raster pass)
};

inline constexpr int kModeTraitsCount = 23;
inline constexpr int kRayCastMode = 100;  // RenderMode of the ray-cast shadow frame

// One entry per drawing model name; entry 22 serves RenderMode 100.
inline constexpr std::array<ModeTraits, kModeTraitsCount> kModeTraits = {{
    {0x00, 2},  // 0  "Shadow + spot light"
    {0x01, 2},  // 1  "Flat Shading"
    {0x09, 2},  // 2  "Gouraud Shading"
    {0x06, 2},  // 3  "Spherical Environment Mapping"
    {0x06, 2},  // 4  "Bump Mapping"
    {0x06, 2},  // 5  "Texture Maping"
    {0x0D, 2},  // 6  "Gouraud Shading and Texture Mapping"
    {0x06, 2},  // 7  "Double Texture Mapping"
    {0x06, 2},  // 8  "Bump and Texture Mapping Pararell"
    {0x00, 1},  // 9  "Gouraud Shaded Line"
    {0x41, 2},  // 10 "Flat Shading with Float zBuffer"
    {0x00, 1},  // 11 "Textured Line - Env. Mapping"
    {0x01, 1},  // 12 "Textured Line"
    {0x01, 1},  // 13 "Simple line without z coord. interp."
    {0x81, 1},  // 14 "Nodes of object"
    {0xF0, 4},  // 15 "Real Phongs Shading"
    {0xF4, 4},  // 16 "Tex. with bilinear filtering + Phong"
    {0xF4, 4},  // 17 "Glass like rendering"
    {0xF4, 4},  // 18 "Glass + texture mapping rendering"
    {0xF4, 4},  // 19 "Weighted transparency"
    {0x00, 0},  // 20 "Depth peeling transparency"
    {0xF4, 4},  // 21 "Fur rendering"
    {0xF0, 4},  // 22 "Ray casted shadows"
}};

// The traits of a RenderMode: entry min(mode, 22), so 100 takes entry 22.
constexpr const ModeTraits& TraitsOf(int render_mode) {
  return kModeTraits[static_cast<std::size_t>(render_mode < 0 ? 0 : (render_mode > 22 ? 22 : render_mode))];
}

// Depth clear values: integer depth is z x 256 (1280000 is depth 5000); float depth 60000.1.
inline constexpr std::int32_t kIntDepthClear = 1280000;
inline constexpr float kFloatDepthClear = 60000.1f;
static_assert(kIntDepthClear == 0x138800);
static_assert(std::bit_cast<std::uint32_t>(kFloatDepthClear) == 0x476A601Au);

// Modes 9, 10 and 13 and up use float depth; the others integer depth.
constexpr bool UsesFloatDepth(int render_mode) { return render_mode == 9 || render_mode == 10 || render_mode >= 13; }

// The raster worker's region shapes.
enum class RegionShape : std::uint8_t { Bands, WholeView, Quadrants };
constexpr RegionShape RegionShapeOf(int render_mode) {
  if (render_mode == 21 || render_mode == kRayCastMode) return RegionShape::Quadrants;
  if (render_mode == 9 || (render_mode >= 11 && render_mode <= 14)) return RegionShape::WholeView;
  return RegionShape::Bands;
}

}  // namespace varnel::render
