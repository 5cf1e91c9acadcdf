// The textured drawing models 3..8 through the raster worker: each mode's maps, coordinates and
// span, on a square filling a tiny view, drawn by the two band workers.

#include "raster/texture_modes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "raster/texture_test_maps.h"
#include "render/drawing_models.h"

namespace varnel::raster {
namespace {

using test::Code;
using test::Index;
using test::ModulateReference;

// (0,0) ---- (8,0)
//   |  0   /   |      two faces covering the whole 8 x 8 view at depth 5; every vertex has
//   |   /   1  |      the normal (0.25, -0.5, -0.83): environment coordinates (318, 127)
// (0,8) ---- (8,8)    (truncated 318.75 and 127.5), and TextureCoords (40, 300).
struct SquareScene {
  static constexpr int kSize = 8;
  std::unique_ptr<procedural::TextureImages> images = std::make_unique<procedural::TextureImages>();
  std::vector<math::Vec3> screen{{0, 0, 5}, {8, 0, 5}, {8, 8, 5}, {0, 8, 5}};
  std::vector<math::Vec3> normals = std::vector<math::Vec3>(4, math::Vec3{0.25f, -0.5f, -0.83f});
  std::vector<mesh::Face> faces{{{0, 1, 3}}, {{1, 2, 3}}};
  std::vector<math::Vec3> face_normals = std::vector<math::Vec3>(2, math::Vec3{0, 0, -1});
  std::vector<mesh::TexCoord16> texture_coords = std::vector<mesh::TexCoord16>(4, mesh::TexCoord16{40, 300});
  std::vector<std::uint32_t> color = std::vector<std::uint32_t>(kSize * kSize, 0u);
  // Stored depths have 8 fraction bits, so 1280000 is 5000 units and the faces at depth 5 (5 x 256
  // = 1280) pass the depth test on a fresh scene.
  std::vector<std::int32_t> depth = std::vector<std::int32_t>(kSize * kSize, 1280000);

  SquareScene() {
    for (std::uint32_t i = 0; i < mesh::kTexels; ++i) {
      images->main_texture[i] = Code(i);
      // Bits 16..23 of a Code texel are 2..8, and the XOR with 0x55 moves them to 0x50 or above,
      // so no environment texel equals a texture texel and a read from the wrong map shows.
      images->environment_map[i] = Code(i) ^ 0x00550000u;  // distinct from the texture
    }
    images->sphere_light_map.fill(0xFF804020u);
    images->bump_map.fill(100);
    images->bump_map[Index(41, 300)] = 107;  // right of the texel p = (40, 300): g_h = -7 (mode 4), +7 (mode 8)
  }
  // Draws into the scene's own planes without clearing them, so a second call is depth-tested
  // against what the first one left.
  void Draw(int mode) {
    RasterScene s;
    render::UseDrawingModel(s, mode);
    s.width = s.height = kSize;
    // The raster scene only borrows these arrays. Taking the pointers and counts afresh in each
    // call lets a test replace the vectors between draws.
    s.faces = faces.data();
    s.face_count = static_cast<std::uint32_t>(faces.size());
    s.screen_vertices = screen.data();
    s.vertex_count = static_cast<std::uint32_t>(screen.size());
    s.rotated_vertex_normals = normals.data();
    s.rotated_face_normals = face_normals.data();
    s.texture_coords = texture_coords.data();
    s.images = images.get();
    s.color = color.data();
    s.depth = depth.data();
    RasterWorker(s, 0);  // rows 0..3
    RasterWorker(s, 1);  // rows 4..7
  }
};

TEST(TextureModes, EachModeReadsItsMapsAtItsCoordinates) {
  // Never drawn: it only supplies the maps from which the expected pixels are computed, and each
  // scene below fills its maps with the same values.
  SquareScene probe;
  const procedural::TextureImages& im = *probe.images;
  const std::uint32_t p = Index(40, 300);
  const std::uint32_t environment = im.environment_map[Index(318, 127)];  // row e.v, column e.u
  struct Case {
    int mode;
    // One colour stands for all 64 pixels, because the four vertices carry equal attributes and
    // nothing varies across the square.
    std::uint32_t pixel;
    const char* why;
  };
  const Case cases[] = {
      {3, environment, "the EnvironmentMap at the environment coordinates"},
      {4, im.environment_map[Index(127 - 7, 318)], "row e.u, column e.v + g_h"},
      {5, im.main_texture[p], "the MainTexture at the TextureCoords"},
      {6, ModulateReference(im.main_texture[p], 0x00804020u), "the texture times the light-map colour"},
      {7, ModulateReference(environment, im.main_texture[p]), "both maps, multiplied"},
      {8, ModulateReference(im.environment_map[Index(318, 127 + 7)], im.main_texture[p]),
       "row e.v + g_h, column e.u, times the texture at p"},
  };
  for (const Case& c : cases) {
    // A new scene per mode, since the depth 1280 left by the previous mode would reject faces at
    // that same depth.
    SquareScene s;
    s.Draw(c.mode);
    for (int y = 0; y < SquareScene::kSize; ++y)
      for (int x = 0; x < SquareScene::kSize; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * SquareScene::kSize + x;
        ASSERT_EQ(s.color[i], c.pixel) << "mode " << c.mode << " (" << c.why << ") at " << x << "," << y;
        ASSERT_EQ(s.depth[i], 5 * 256) << "mode " << c.mode << " at " << x << "," << y;
      }
  }
}

// The nearer face wins in every textured mode, whichever is drawn first.
TEST(TextureModes, DepthDecidesBetweenOverlappingFaces) {
  for (int mode = 3; mode <= 8; ++mode) {
    SquareScene s;
    // Two coincident triangles: vertices 0..2 at depth 7 and 3..5 at depth 5.
    s.screen = {{0, 0, 7}, {8, 0, 7}, {0, 8, 7}, {0, 0, 5}, {8, 0, 5}, {0, 8, 5}};
    s.normals.assign(6, math::Vec3{0.25f, -0.5f, -0.83f});
    // The differing texels tell the faces apart by colour in modes 5 to 8. In modes 3 and 4 both
    // faces show the same environment texel, as their normals agree and the bumps around both
    // texels are flat, so there the depth checks decide.
    s.texture_coords = {{1, 1}, {1, 1}, {1, 1}, {2, 2}, {2, 2}, {2, 2}};
    s.faces = {{{3, 4, 5}}, {{0, 1, 2}}};  // the nearer one first
    s.Draw(mode);
    const std::vector<std::uint32_t> near_first = s.color;
    EXPECT_EQ(s.depth[0], 5 * 256) << mode;
    // Both planes go back to their starting values; otherwise the first picture would still be
    // there to match, even if the second draw wrote nothing.
    s.color.assign(s.color.size(), 0u);
    s.depth.assign(s.depth.size(), 1280000);
    // Now the nearer face comes second and has to overwrite depth 7 x 256 = 1792 with 1280.
    s.faces = {{{0, 1, 2}}, {{3, 4, 5}}};
    s.Draw(mode);
    EXPECT_EQ(s.color, near_first) << mode;
    EXPECT_EQ(s.depth[0], 5 * 256) << mode;
  }
}

}  // namespace
}  // namespace varnel::raster
