// Golden pictures of the drawing models: a small torus drawn by the whole frame render on a
// 96 x 72 view, one picture per model and per option that changes how a frame is drawn. Each
// picture must match its golden file exactly, and the slack after the planes must come back
// untouched. Regenerate with VARNEL_UPDATE_GOLDEN=1 (see support/golden.h) and look at them.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/system.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "procedural/lights.h"
#include "render/frame_render.h"
#include "render/render_fixture.h"
#include "support/golden.h"

namespace varnel::render {
namespace {

using app::Button;

constexpr std::uint32_t kPoison = 0xA5C3E10Fu;
constexpr std::size_t kSlackWords = 32768;  // the colour plane's slack past N pixels

struct Case {
  const char* name;
  int mode;
  const char* description;
  std::vector<std::pair<Button, std::uint8_t>> states;  // options besides the start-up states
};

// The torus seen from above and a little from the side, with the start-up lights, images and
// options, the depth and picture planes poisoned before the frame.
struct GoldenScene {
  explicit GoldenScene(const Case& c) {
    app::System& s = v.s;
    s.rng.state = 11;
    procedural::NormaliseLightRecords(s.lights);
    procedural::NormaliseLightTable(s.lights);
    procedural::BuildSphereLightMap(s.lights, s.images);
    procedural::BuildEnvironmentMap(s.lights, s.images);
    procedural::BuildBumpMap(s.images, s.rng, procedural::BumpSource::Random);
    procedural::MakeStripeTexture(s.images);
    procedural::ComputeLightPositions(s.lights);
    for (const auto& [button, state] : c.states) s.panel.SetState(button, state);
    if (s.panel.State(Button::Texture) == 1) procedural::MakeXorTexture(s.images);
    if (s.panel.State(Button::Bumps) == 1) procedural::BuildBumpMap(s.images, s.rng, procedural::BumpSource::Texture);
    const test::Generated torus = test::Torus(10, 14);
    test::SetMesh(s.mesh, s.memory, torus.vertices, torus.faces);
    meshops::RebuildDerived(s.mesh, s.services, app::CurrentTextureMapping(s));
    s.view.angle_y = 21;
    s.view.angle_z = 9;
    s.view.angle_x = 47;
    v.Mode(c.mode);
    const std::size_t n = v.Pixels();
    // A picture for the motion-blur pass to fade, and poison everywhere else.
    for (std::size_t p = 0; p < n; ++p) s.arena.color_buffer[p] = static_cast<std::uint32_t>(p * 2654435761u) >> 8;
    std::fill_n(s.arena.color_buffer + n, kSlackWords, kPoison);
    std::fill_n(s.arena.depth_buffer, s.arena.depth_buffer_bytes / 4, kPoison);
  }

  test::GoldenPicture Draw() {
    if (FrameRender(app::FrameInputOf(v.s)).submitted) app::SetOption(v.s.panel, app::Submit::Idle);
    const std::size_t n = v.Pixels();
    test::GoldenPicture picture{v.W(), v.H(), {v.s.arena.color_buffer, v.s.arena.color_buffer + n}, {}};
    const std::size_t layers = v.s.panel.State(Button::DrModel) == 19 ? 4 : 1;
    picture.other.assign(v.s.arena.depth_buffer, v.s.arena.depth_buffer + layers * n);
    return picture;
  }

  bool SlackUntouched() const {
    const std::size_t n = v.Pixels();
    for (std::size_t p = n; p < n + kSlackWords; ++p)
      if (v.s.arena.color_buffer[p] != kPoison) return false;
    const std::size_t layers = v.s.panel.State(Button::DrModel) == 19 ? 4 : 1;
    for (std::size_t p = layers * n; p < v.s.arena.depth_buffer_bytes / 4; ++p)
      if (v.s.arena.depth_buffer[p] != kPoison) return false;
    return true;
  }

  test::TinyView v{96, 72};
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"model00_shadow_spot", 0, "Shadow + spot light", {}},
      {"model01_flat", 1, "Flat Shading", {}},
      {"model02_gouraud", 2, "Gouraud Shading", {}},
      {"model03_environment", 3, "Spherical Environment Mapping", {}},
      {"model04_bump", 4, "Bump Mapping", {}},
      {"model05_texture", 5, "Texture Maping", {}},
      {"model06_gouraud_texture", 6, "Gouraud Shading and Texture Mapping", {}},
      {"model07_double_texture", 7, "Double Texture Mapping", {}},
      {"model08_bump_texture", 8, "Bump and Texture Mapping Pararell", {}},
      {"model10_float_flat", 10, "Flat Shading with Float zBuffer", {}},
      {"model14_nodes", 14, "Nodes of object", {}},
      {"model01_flat_culling", 1, "Flat Shading, culling on", {{Button::Culling, 0}}},
      {"model02_gouraud_culling", 2, "Gouraud Shading, culling on", {{Button::Culling, 0}}},
      {"model06_gouraud_texture_culling", 6, "Gouraud texture, culling on", {{Button::Culling, 0}}},
      {"model00_shadow_culling", 0, "Shadow + spot light, culling on", {{Button::Culling, 0}}},
      {"model02_gouraud_blur", 2, "Gouraud Shading over the motion-blur pass", {{Button::MotBlur, 0}}},
      {"model05_texture_blur", 5, "Texture Maping over the motion-blur pass", {{Button::MotBlur, 0}}},
      {"model10_float_flat_blur", 10, "Float-depth flat over the motion-blur pass", {{Button::MotBlur, 0}}},
      {"model02_gouraud_four_workers", 2, "Gouraud Shading with \"Ray shdows\" on (four workers)",
       {{Button::RayShdows, 1}}},
      {"model07_double_texture_four_workers", 7, "Double texture with \"Ray shdows\" on (four workers)",
       {{Button::RayShdows, 1}}},
      {"model05_texture_xor_spherical", 5, "Texture Maping, xor texture, spherical mapping",
       {{Button::Texture, 1}, {Button::TexMapp, 3}}},
      {"model04_bump_from_texture", 4, "Bump Mapping, bumps from the xor texture",
       {{Button::Texture, 1}, {Button::Bumps, 1}}},
  };
  return cases;
}

TEST(GoldenPictures, EveryBuiltModelMatchesItsPicture) {
  for (const Case& c : Cases()) {
    GoldenScene scene(c);
    const test::GoldenPicture picture = scene.Draw();
    EXPECT_EQ(test::CompareWithGolden(c.name, c.description, picture), "") << c.name;
    EXPECT_TRUE(scene.SlackUntouched()) << c.name << ": a write past the planes";
  }
}

// One manifest for every golden picture of the suite; this file's own cases must all be in it.
TEST(GoldenPictures, ManifestListsTheCases) {
  const std::vector<std::string> names = test::GoldenManifestNames();
  const std::set<std::string> listed(names.begin(), names.end());
  EXPECT_EQ(listed.size(), names.size()) << "a name listed twice";
  for (const Case& c : Cases()) EXPECT_TRUE(listed.count(c.name)) << c.name;
}

}  // namespace
}  // namespace varnel::render
