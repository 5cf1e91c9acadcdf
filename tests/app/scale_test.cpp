// The integer scale for screens of many pixels per inch: the panel, the top band and their texts
// enlarged, the view taking what they leave, the hit tests and a script's press following them;
// and the desktop's own scale from its environment and its X resources.

#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/control_panel.h"
#include "app/frame_cycle.h"
#include "app/layout.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/startup.h"
#include "app/system.h"
#include "app/window_procedure.h"
#include "platform/desktop_scale.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

// A system started at the scale in a headless window of 1400 x 1040, one frame drawn.
struct Scaled {
  explicit Scaled(int scale) : s(*h.system) {
    const std::string object = test::WriteTempFile("scale/triangle.asc", test::kTriangleAsc);
    StartOptions options;
    options.seed = 1;
    options.object_file = object;
    options.scale = scale;
    StartUp(s, options);
    RunFrame(s);
  }
  test::HeadlessSystem h{1400, 1040};
  System& s;
  void Click(int x, int y) {
    platform::Message down{platform::MessageKind::LeftDown};
    down.x = x;
    down.y = y;
    platform::Message up = down;
    up.kind = platform::MessageKind::LeftUp;
    WindowProcedure(s, down);
    WindowProcedure(s, up);
  }
};

// The window at scale 2 shows the PanelBitmap enlarged, each pixel a 2 x 2 square, right of a
// view that starts 60 rows down and takes what the 800 columns of the panel leave; the drawing
// model's name is written twice as large. Scale 1 is the layout as it always was.
TEST(Scale, TheWindowShowsThePanelAndTheTopBandEnlarged) {
  Scaled one(1), two(2);
  EXPECT_EQ(one.s.layout.view_width, 1000);
  EXPECT_EQ(one.s.layout.view_height, 996);
  EXPECT_EQ(two.s.layout.view_width, 600);
  EXPECT_EQ(two.s.layout.view_height, 956);
  EXPECT_EQ(PanelRowsShown(two.s.layout), 478);

  const platform::ClientSurface& surface = two.h.platform.Surface();
  const std::uint32_t* bitmap = two.s.display.panel_bitmap.data();
  int wrong = 0;
  for (int y = 0; y < PanelRowsShown(two.s.layout); ++y)
    for (int x = 0; x < kPanelWidth; ++x)
      for (int k = 0; k < 4; ++k)
        wrong += surface.At(600 + 2 * x + k % 2, 2 * y + k / 2) != bitmap[y * kPanelWidth + x];
  EXPECT_EQ(wrong, 0);
  // The same bitmap at scale 1, 1:1 beside its view.
  const platform::ClientSurface& plain = one.h.platform.Surface();
  wrong = 0;
  for (int y = 0; y < 450; ++y)
    for (int x = 0; x < kPanelWidth; ++x) wrong += plain.At(1000 + x, y) != one.s.display.panel_bitmap[y * kPanelWidth + x];
  EXPECT_EQ(wrong, 0);

  // The name in the top band: every pixel of the scale-1 name a 2 x 2 square at twice the place.
  wrong = 0;
  for (int y = 10; y < 26; ++y)
    for (int x = 10; x < 10 + 8 * 20; ++x)
      for (int k = 0; k < 4; ++k) wrong += surface.At(2 * x + k % 2, 2 * y + k / 2) != plain.At(x, y);
  EXPECT_EQ(wrong, 0);
  // The view's picture starts under the band: row 60 at scale 2, as row 30 at scale 1.
  EXPECT_EQ(surface.At(300, 60), two.s.arena.color_buffer[300]);
  EXPECT_EQ(plain.At(300, 30), one.s.arena.color_buffer[300]);
}

// A click goes to the button drawn under it, at every scale; a script's press finds the button
// where it is, on either page.
TEST(Scale, ClicksAndPressesFollowTheScale) {
  Scaled w(2);
  System& s = w.s;
  const ControlButton& culling = s.panel[Button::Culling];  // (2, 222) - (85, 240) in the bitmap
  const std::uint8_t before = culling.state;
  // Where "culling" is at scale 1, the window shows "ran. light" at scale 2.
  w.Click(s.layout.view_width + 40, 230);
  EXPECT_EQ(culling.state, before);
  w.Click(s.layout.view_width + 2 * 40, 2 * 230);
  EXPECT_NE(culling.state, before);

  const std::string script = test::WriteTempFile(
      "scale/press.txt", "press \"culling\"\nstate \"culling\"\npress \"hole size\"\nstate \"hole size\"\n"
                         "press \"rotary\"\nstate \"rotary\"\n");
  const std::string object = test::WriteTempFile("scale/object.asc", test::kTriangleAsc);
  for (const char* scale : {"1", "2", "3"}) {
    const test::ProgramRun run = test::RunVarnel(
        {"--headless", "--size", "1400x1040", "--scale", scale, "--seed", "1", "--script", script, object});
    ASSERT_EQ(run.exit_code, 0) << scale << run.err;
    EXPECT_EQ(run.out, "culling=on\nhole size=128\nrotary=z\n") << "scale " << scale;
  }
}

TEST(Scale, TheLayoutRuleAtEachScale) {
  const struct {
    std::uint8_t scale;
    std::uint32_t width, height;
    std::uint16_t view_width, view_height;
    int panel_rows;
  } kCases[] = {
      {1, 1920, 1080, 1520, 1008, 990}, {2, 1920, 1080, 1120, 968, 484}, {2, 3840, 2160, 3040, 2048, 990},
      {3, 3840, 2160, 2640, 2008, 669}, {2, 840, 480, 40, 368, 184},
  };
  for (const auto& c : kCases) {
    Layout layout;
    layout.scale = c.scale;
    ApplyLayoutRule(layout, c.width, c.height);
    EXPECT_EQ(layout.view_width, c.view_width) << c.width << " at " << int{c.scale};
    EXPECT_EQ(layout.view_height, c.view_height) << c.width << " at " << int{c.scale};
    EXPECT_EQ(PanelRowsShown(layout), c.panel_rows) << c.width << " at " << int{c.scale};
  }
  EXPECT_EQ(SmallestLayoutWidth(2), 840);
  EXPECT_EQ(SmallestLayoutHeight(2), 480);
  const struct {
    std::vector<std::string> args;
    std::optional<int> scale;
    const char* error;  // a part of it; empty: accepted
  } kLines[] = {
      {{"--scale", "2"}, 2, ""},
      {{"--scale", "8", "--size", "3240x720"}, 8, ""},
      {{"--scale", "0"}, std::nullopt, "bad --scale '0' (expected 1..8)"},
      {{"--scale", "9"}, std::nullopt, "bad --scale '9'"},
      {{"--scale", "1.5"}, std::nullopt, "bad --scale '1.5'"},
      {{"--scale", "2", "--size", "800x600"}, std::nullopt,
       "--size 800x600 is too small for the layout at scale 2: the smallest size that works is 840x480"},
  };
  for (const auto& c : kLines) {
    std::string error;
    const std::optional<CommandLine> line = ParseCommandLine(c.args, error);
    EXPECT_EQ(line.has_value(), c.error[0] == '\0') << c.args[1];
    if (line) EXPECT_EQ(line->scale, c.scale) << c.args[1];
    if (!line) EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(Scale, TheDesktopsOwnScale) {
  EXPECT_EQ(platform::XftDpiOf("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
  EXPECT_EQ(platform::XftDpiOf("Xft.dpi: 144.5\n"), 144.5);
  EXPECT_EQ(platform::XftDpiOf("Xcursor.size:\t24\n"), std::nullopt);
  EXPECT_EQ(platform::XftDpiOf("Xft.dpi:\tlots\n"), std::nullopt);
  EXPECT_EQ(platform::XftDpiOf("Xft.dpi:\t0\n"), std::nullopt);
  EXPECT_EQ(platform::XftDpiOf("  Xft.dpi:\t192\n"), std::nullopt) << "a key starts its line";
  const struct {
    const char* gdk;
    const char* qt;
    std::optional<double> dpi;
    int scale;
  } kCases[] = {
      {nullptr, nullptr, std::nullopt, 1}, {"2", nullptr, 96.0, 2},  {nullptr, "1.5", std::nullopt, 2},
      {nullptr, "1.25", 192.0, 1},         {nullptr, nullptr, 192.0, 2}, {nullptr, nullptr, 120.0, 1},
      {nullptr, nullptr, 144.0, 2},        {"bad", "3", std::nullopt, 3}, {"", nullptr, 288.0, 3},
      {"40", nullptr, std::nullopt, 8},    {"0", nullptr, std::nullopt, 1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(platform::ScaleOfDesktop(c.gdk, c.qt, c.dpi, 8), c.scale)
        << (c.gdk ? c.gdk : "-") << " " << (c.qt ? c.qt : "-") << " " << c.dpi.value_or(0);
}

}  // namespace
}  // namespace varnel::app
