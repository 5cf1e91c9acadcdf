// The platform layer: the file dialog's argument vectors, the missing-dialog path, key
// translation, the client surface and the headless backend's queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include <SDL.h>

#include <cstdlib>

#include "app/panel_font.h"
#include "platform/headless_platform.h"
#include "platform/sdl_platform.h"

namespace varnel::platform {
namespace {

constexpr FileFilter kFilters[] = {
    {"3ds objects (*.3ds)", "*.3ds"}, {"asc objects (*.asc)", "*.asc"}, {"All files (*.*)", "*.*"}};

TEST(FileDialog, PatternsInBothLetterCasesAndNoShell) {
  const std::vector<std::string> zenity = ZenityArguments(kFilters, "/home/user/it's \"odd\"; rm -rf x.3ds");
  ASSERT_GE(zenity.size(), 5u);
  EXPECT_EQ(zenity[0], "zenity");
  EXPECT_EQ(zenity[1], "--file-selection");
  // The name travels as one argument, untouched: no shell ever reads it.
  EXPECT_EQ(zenity[3], "--filename=/home/user/it's \"odd\"; rm -rf x.3ds");
  EXPECT_EQ(zenity[4], "--file-filter=3ds objects (*.3ds) | *.3ds *.3DS");
  EXPECT_EQ(zenity[5], "--file-filter=asc objects (*.asc) | *.asc *.ASC");
  EXPECT_EQ(zenity[6], "--file-filter=All files (*.*) | *");
  const std::vector<std::string> kdialog = KdialogArguments(kFilters, "");
  ASSERT_EQ(kdialog.size(), 4u);
  EXPECT_EQ(kdialog[0], "kdialog");
  EXPECT_EQ(kdialog[3], "*.3ds *.3DS|3ds objects (*.3ds)\n*.asc *.ASC|asc objects (*.asc)\n*|All files (*.*)");
}

// The save dialog: the same filters, in save mode, asking before it replaces a file.
TEST(FileDialog, TheSaveDialogsArguments) {
  const std::vector<std::string> zenity = ZenityArguments(kFilters, "/out/torus.obj", DialogPurpose::Save);
  const std::vector<std::string> expected = {"zenity",
                                             "--file-selection",
                                             "--title=Save",
                                             "--filename=/out/torus.obj",
                                             "--file-filter=3ds objects (*.3ds) | *.3ds *.3DS",
                                             "--file-filter=asc objects (*.asc) | *.asc *.ASC",
                                             "--file-filter=All files (*.*) | *",
                                             "--save",
                                             "--confirm-overwrite"};
  EXPECT_EQ(zenity, expected);
  const std::vector<std::string> kdialog = KdialogArguments(kFilters, "/out/torus.obj", DialogPurpose::Save);
  ASSERT_EQ(kdialog.size(), 4u);
  EXPECT_EQ(kdialog[1], "--getsavefilename");
  EXPECT_EQ(kdialog[2], "/out/torus.obj");
  EXPECT_EQ(KdialogArguments(kFilters, "", DialogPurpose::Open)[1], "--getopenfilename");
}

TEST(FileDialog, NoDialogProgramIsReportedNotGuessed) {
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  setenv("PATH", "/nonexistent-directory", 1);
  bool missing = false;
  const std::optional<std::string> path = RunFileDialog(kFilters, "", missing);
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(missing);
  EXPECT_FALSE(path);
}

TEST(KeyTranslation, WindowsVirtualKeyCodes) {
  const std::pair<SDL_Keycode, std::uint32_t> cases[] = {
      {SDLK_a, 0x41}, {SDLK_z, 0x5A},   {SDLK_0, 0x30},      {SDLK_F1, 0x70},        {SDLK_F12, 0x7B},
      {SDLK_TAB, 0x09}, {SDLK_SPACE, 0x20}, {SDLK_PAUSE, 0x13}, {SDLK_ESCAPE, 0x1B}, {SDLK_UP, 0x26},
      {SDLK_KP_PLUS, 0x6B}, {SDLK_KP_MINUS, 0x6D}, {SDLK_CAPSLOCK, 0},
  };
  for (auto [sdl, vk] : cases) EXPECT_EQ(VirtualKeyFromSdl(sdl), vk) << SDL_GetKeyName(sdl);
}

TEST(ClientSurface, BlitsClipAndStretch) {
  ClientSurface surface(app::kPanelFont);
  surface.Resize(8, 4);
  const std::uint32_t picture[4] = {1, 2, 3, 4};  // 2 x 2
  surface.StretchBlit({picture, 2, 2, 2}, 6, 3, 2, 2);  // half of it lies outside
  EXPECT_EQ(surface.At(6, 3), 1u);
  EXPECT_EQ(surface.At(7, 3), 2u);
  surface.StretchBlit({picture, 2, 2, 2}, 0, 0, 4, 2);  // stretched twice as wide
  EXPECT_EQ(surface.At(0, 0), 1u);
  EXPECT_EQ(surface.At(1, 0), 1u);
  EXPECT_EQ(surface.At(2, 0), 2u);
  EXPECT_EQ(surface.At(3, 1), 4u);
  const std::uint32_t fill[4] = {9, 9, 9, 9};
  surface.StretchBlit({fill, 2, 2, 2}, -5, -5, 100, 100);  // the background fill over everything
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(surface.At(x, y), 9u);
  // Rectangles wholly off the surface copy nothing, in every direction (right of it, below it,
  // left and above it, and empty ones).
  const std::uint32_t other[4] = {5, 5, 5, 5};
  for (const auto [x, y, w, h] : {std::array{8, 0, 400, 4}, std::array{500, 0, 2, 2}, std::array{0, 4, 2, 2},
                                  std::array{-2, 0, 2, 2}, std::array{0, -9, 2, 9}, std::array{1, 1, 0, 2}}) {
    surface.StretchBlit({other, 2, 2, 2}, x, y, w, h);
    for (int py = 0; py < 4; ++py)
      for (int px = 0; px < 8; ++px) ASSERT_EQ(surface.At(px, py), 9u) << x << "," << y << " " << w << "x" << h;
  }
  surface.Resize(10, 2);  // resizing keeps what still fits
  EXPECT_EQ(surface.At(7, 1), 9u);
  EXPECT_EQ(surface.At(9, 1), 0u);
}

// A stretch by any ratio takes column (x - left) w / width and row (y - top) h / height of the
// picture, rounded down: wider and narrower, by whole and by broken ratios, clipped on the left.
TEST(ClientSurface, StretchTakesTheColumnsAndRowsOfTheRatio) {
  struct Case {
    int picture_w, picture_h, x, y, w, h;
  };
  for (const Case& c : {Case{2, 2, 0, 0, 37, 5}, Case{7, 3, -4, 1, 23, 9}, Case{41, 5, 3, 0, 13, 3},
                        Case{5, 5, -11, -2, 50, 7}, Case{64, 2, 0, 0, 64, 2}, Case{3, 1, 1, 0, 59, 1}}) {
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.picture_w) * c.picture_h);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint32_t>(i + 1);
    ClientSurface surface(app::kPanelFont);
    surface.Resize(60, 10);
    surface.StretchBlit({picture.data(), c.picture_w, c.picture_h, c.picture_w}, c.x, c.y, c.w, c.h);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        const std::uint32_t want =
            inside ? picture[static_cast<std::size_t>((y - c.y) * c.picture_h / c.h) * c.picture_w +
                             static_cast<std::size_t>((x - c.x) * c.picture_w / c.w)]
                   : 0u;
        ASSERT_EQ(surface.At(x, y), want) << c.picture_w << " to " << c.w << " at " << x << "," << y;
      }
  }
}

// Text at scale s shows glyph row (y - top) / s and column (x - left) / s of each 8 x 16 glyph,
// black on white, at every scale and clipped on every side; pixels outside it keep their colour.
TEST(ClientSurface, TextIsTheGlyphsEnlargedAndClipped) {
  struct Case {
    int x, y, scale;
  };
  constexpr std::string_view kText = "Ag#";
  constexpr std::uint32_t kBackground = 0x123456;
  for (const Case& c : {Case{3, 2, 1}, Case{-5, -7, 1}, Case{40, 30, 1}, Case{-7, 3, 2}, Case{31, -20, 3},
                        Case{-29, 1, 3}, Case{5, 5, 8}}) {
    ClientSurface surface(app::kPanelFont);
    surface.Resize(50, 40);
    std::fill_n(surface.pixels(), 50 * 40, kBackground);
    surface.WriteText(c.x, c.y, kText, c.scale);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) {
        const int column = x - c.x, row = y - c.y, width = 8 * c.scale;
        std::uint32_t want = kBackground;
        if (column >= 0 && column < width * static_cast<int>(kText.size()) && row >= 0 && row < 16 * c.scale) {
          const auto& glyph = app::kPanelFont[static_cast<unsigned char>(kText[column / width])];
          want = (glyph[row / c.scale] & (0x80 >> (column % width / c.scale))) ? 0u : 0xFFFFFFu;
        }
        ASSERT_EQ(surface.At(x, y), want) << "at " << c.x << "," << c.y << " scale " << c.scale << ": " << x << ","
                                          << y;
      }
  }
}

TEST(HeadlessPlatform, QueueRepaintMergingAndFileAnswers) {
  HeadlessPlatform platform(app::kPanelFont, {640, 480});
  EXPECT_EQ(platform.CreateMainWindow("t", 640, 480).width, 640);
  EXPECT_FALSE(platform.PeekMessage());
  platform.RequestRepaint();
  platform.RequestRepaint();  // invalid regions merge into one paint
  platform.PostQuit(7);
  ASSERT_TRUE(platform.PeekMessage());
  EXPECT_EQ(platform.GetMessage().kind, MessageKind::Paint);
  const Message quit = platform.GetMessage();
  EXPECT_EQ(quit.kind, MessageKind::Quit);
  EXPECT_EQ(quit.code, 7);
  platform.QueueFileAnswer(std::string("a.3ds"));
  platform.QueueFileAnswer(std::nullopt);
  EXPECT_EQ(platform.AskOpenFile(kFilters, "", "no dialog"), "a.3ds");
  EXPECT_FALSE(platform.AskOpenFile(kFilters, "", "no dialog"));
  EXPECT_FALSE(platform.AskOpenFile(kFilters, "", "no dialog"));  // nobody left to ask: cancelled
  EXPECT_TRUE(platform.errors_shown().empty());
  // Without a dialog program the caller's text says what to do instead; a queued answer still
  // comes first.
  platform.SetNoDialogProgram(true);
  platform.QueueFileAnswer(std::string("b.3ds"));
  EXPECT_EQ(platform.AskOpenFile(kFilters, "", "no dialog"), "b.3ds");
  EXPECT_FALSE(platform.AskOpenFile(kFilters, "", "no dialog"));
  EXPECT_EQ(platform.errors_shown(), std::vector<std::string>{"no dialog"});
  platform.ShowError("Memory fail.");
  ASSERT_EQ(platform.errors_shown().size(), 2u);
}

}  // namespace
}  // namespace varnel::platform
