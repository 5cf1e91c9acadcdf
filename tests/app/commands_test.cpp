// The command table: which buttons have commands, and what the commands of the application
// shell itself do to the settings, the lights, the edit state and the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/commands.h"
#include "app/panel_view.h"
#include "app/startup.h"
#include "app/system.h"
#include "app/window_procedure.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

// Advances the button as a click does and runs its command.
void Press(System& s, Button b) {
  AdvanceButton(s.panel, s.panel[b]);
  RunPendingCommand(s);
}

TEST(CommandTable, OptionButtonsAloneHaveNoCommand) {
  const std::set<Button> options = {
      Button::Rotary,   Button::MotBlur,  Button::RunStop,  Button::Culling,   Button::EditMesh, Button::SetTArea,
      Button::SetApTol, Button::BDerEdit, Button::TdWhPos,  Button::Speed,     Button::LpBezBsp, Button::DrawNorm,
      Button::ZRduCare, Button::InvertChn, Button::DelChunk, Button::TesWhTar, Button::ShowChunk, Button::MirrorCh,
  };
  ASSERT_EQ(options.size(), 18u);
  for (int id = 1; id <= kButtonCount; ++id)
    EXPECT_EQ(HasCommand(static_cast<std::uint16_t>(id)), !options.count(static_cast<Button>(id))) << "button " << id;
  EXPECT_FALSE(HasCommand(0));
  EXPECT_FALSE(HasCommand(kAllButtonCount + 1));
  EXPECT_FALSE(HasCommand(0xFFFF));
}

TEST(RunPendingCommand, ClearsPendingCommandForEveryId) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  for (std::uint16_t id : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{59}, std::uint16_t{1000}}) {
    s.panel.pending_command = id;
    RunPendingCommand(s);
    EXPECT_EQ(s.panel.pending_command, 0) << id;
  }
}

TEST(Commands, SettingsFollowTheNewState) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  s.view.zoom_factor = 100.0f;
  Press(s, Button::ZoomIn);
  EXPECT_EQ(s.view.zoom_factor, 100.0f * 1.2f);
  Press(s, Button::ZoomIn);  // either state zooms
  EXPECT_EQ(s.view.zoom_factor, 100.0f * 1.2f * 1.2f);
  s.view.zoom_factor = 100.0f;
  Press(s, Button::ZoomOut);
  EXPECT_EQ(s.view.zoom_factor, 100.0f * 0.8f);

  Press(s, Button::TexPlus);
  EXPECT_EQ(s.view.texture_scale, 255.0f * 0.8f);
  Press(s, Button::TexMinus);
  EXPECT_EQ(s.view.texture_scale, 255.0f * 0.8f * 1.2f);

  // "dsp factor" labels "2", "3", "4", "1": 3400 x 2^(state + 1).
  for (std::int32_t factor : {13600, 27200, 54400, 6800}) {
    Press(s, Button::DspFactor);
    EXPECT_EQ(s.view.displacement_factor, factor);
  }
  Press(s, Button::SetTCol);  // "blck"
  EXPECT_EQ(s.view.colour_key, 0u);
  Press(s, Button::SetTCol);  // "whit"
  EXPECT_EQ(s.view.colour_key, 0x00FFFFFFu);

  EXPECT_EQ(CurrentTextureMapping(s).projection, meshops::TextureProjection::PlanarXY);
  s.panel.SetState(Button::TexMapp, 2);
  EXPECT_EQ(CurrentTextureMapping(s).projection, meshops::TextureProjection::PlanarZY);
  EXPECT_EQ(CurrentTextureMapping(s).scale, s.view.texture_scale);
}

TEST(Commands, RandomShadowMovesLightZeroAndTurnsTheShadow) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  s.rng.state = 1234;
  s.lights.positions[0] = {1.0f, 2.0f, 3.0f};
  s.lights.positions[1] = {4.0f, 5.0f, 6.0f};
  s.view.shadow_direction = {0.0f, 0.0f, 0.5f, 0.0f};
  math::Rng16 replay{1234};
  const float light_x = static_cast<float>(replay(-1000, 1000));
  const float light_y = static_cast<float>(replay(-1000, 1000));
  const float shadow_x = static_cast<float>(replay(0, 255)) / 255.0f;
  const float shadow_y = static_cast<float>(replay(0, 255)) / 255.0f;
  Press(s, Button::RandShd);
  EXPECT_EQ(s.lights.positions[0].x, light_x);
  EXPECT_EQ(s.lights.positions[0].y, light_y);
  EXPECT_EQ(s.lights.positions[0].z, 3.0f);
  EXPECT_EQ(s.lights.positions[1], (math::Vec3{4.0f, 5.0f, 6.0f}));
  EXPECT_EQ(s.rng.state, replay.state);
  // The new direction (x, y, 0.5) scaled to unit length.
  const math::Vec4& d = s.view.shadow_direction;
  const float length = std::sqrt(shadow_x * shadow_x + shadow_y * shadow_y + 0.25f);
  EXPECT_NEAR(d.x, shadow_x / length, 1e-3);
  EXPECT_NEAR(d.y, shadow_y / length, 1e-3);
  EXPECT_NEAR(d.z, 0.5f / length, 1e-3);
  EXPECT_GT(shadow_x + shadow_y, 0.0f);  // a seed that really moves the direction
}

TEST(Commands, EditStateCommands) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  s.edit.edit_handles[0] = {1, 2};
  s.edit.edit_handles[8] = {-7, 500};
  Press(s, Button::ZeroNext);
  EXPECT_EQ(s.edit.edit_handles, procedural::kDefaultEditHandles);
  Press(s, Button::SubmitObj);
  EXPECT_TRUE(s.edit.bake_request);
}

TEST(Commands, DrawingModelErasesTheOldName) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  h.platform.CreateMainWindow("", 800, 600);
  RelayoutView(s, 800, 570);
  const std::uint32_t ink = 0x00777777u;
  h.platform.StretchBlit({&ink, 1, 1, 1}, 0, 0, 800, 600);
  platform::Message space{platform::MessageKind::KeyDown};
  space.key = vk::kSpace;
  WindowProcedure(s, space);
  const platform::ClientSurface& surface = s.platform.Surface();
  EXPECT_EQ(s.panel.State(Button::DrModel), 5);
  EXPECT_EQ(surface.At(10, 10), 0x00000014u);   // the top band ...
  EXPECT_EQ(surface.At(399, 29), 0x00000014u);  // ... over the whole view width
  EXPECT_EQ(surface.At(0, 30), ink);            // the view itself is left alone
}

TEST(Commands, TextureChoiceReplacesTheMainTexture) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  Press(s, Button::Texture);  // "xor": grey (row XOR column) in blue, green and red
  EXPECT_EQ(s.images.main_texture[5 * 512 + 3], 0x00060606u);
  Press(s, Button::Texture);  // "none"
  EXPECT_TRUE(std::all_of(s.images.main_texture.begin(), s.images.main_texture.end(),
                          [](std::uint32_t t) { return t == 0xFFFFFFFFu; }));
}

TEST(Commands, ObjectCommandsClearTheMarks) {
  // "cur object" and "Long pipe" back to "off" build the object again; "Rm dead tr" ends with
  // ClearMeshMarks. All three leave no marks and both mark buttons "off".
  struct Case {
    Button button;
    std::uint8_t state_before;  // the press advances from here
  } const cases[] = {
      {Button::CurObject, 1},  // to "tetr"
      {Button::LongPipe, 2},   // "calc" to "off"
      {Button::RmDeadTr, 0},
  };
  for (const Case& c : cases) {
    test::HeadlessSystem h(800, 600);
    System& s = *h.system;
    h.platform.CreateMainWindow("", 800, 600);
    RelayoutView(s, 800, 570);
    s.mesh.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(8);
    s.mesh.collided_edge_marks = s.memory.Obtain<std::uint8_t>(40);
    s.panel.SetState(Button::MarkInVr, 1);
    s.panel.SetState(Button::MaCollEd, 1);
    s.panel.SetState(c.button, c.state_before);
    Press(s, c.button);
    SCOPED_TRACE(static_cast<int>(c.button));
    EXPECT_FALSE(s.mesh.inside_vertex_marks.held());
    EXPECT_FALSE(s.mesh.collided_edge_marks.held());
    EXPECT_EQ(s.panel.State(Button::MarkInVr), 0);
    EXPECT_EQ(s.panel.State(Button::MaCollEd), 0);
  }
}

}  // namespace
}  // namespace varnel::app
