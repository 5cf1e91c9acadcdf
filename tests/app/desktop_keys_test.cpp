// The desktop's Ctrl keys: Ctrl+S writes a screenshot into the working directory and says where,
// and a key pressed with Ctrl is never also a panel hot key or a load key; long progress lines are
// cut to the strip.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/frame_cycle.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "support/messages.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using platform::MessageKind;

// Runs the test's body in a fresh temporary working directory and goes back afterwards.
struct InDirectory {
  explicit InDirectory(const std::string& name) : previous(std::filesystem::current_path()) {
    dir = test::MakeTempDirectory(name);
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous); }
  std::filesystem::path previous;
  std::string dir;
};

void Key(System& s, std::uint32_t key, std::uint8_t modifiers) {
  WindowProcedure(s, test::KeyMessage(key, modifiers));
}

std::vector<std::string> Pngs(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
  return names;
}

TEST(DesktopKeys, CtrlSWritesAScreenshotAndSaysWhere) {
  InDirectory here("desktop_keys_screenshot");
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  h.platform.CreateMainWindow("", 800, 600);
  RelayoutView(s, 800, 570);
  const ControlPanel before = s.panel;
  Key(s, vk::Letter('S'), platform::kCtrlHeld);
  const std::vector<std::string> shots = Pngs(here.dir);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].rfind("varnel-", 0), 0u) << shots[0];
  const test::Picture picture = test::ReadPng(here.dir + "/" + shots[0]);
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 600);
  // "Screenshot varnel-....png in /dir", cut to the strip if the directory is long.
  const std::string expected = ("Screenshot " + shots[0] + " in " + std::filesystem::current_path().string());
  EXPECT_EQ(s.progress.last(), expected);
  // Ctrl+S is not "speed"'s S: no button changed.
  for (std::size_t i = 0; i < before.buttons.size(); ++i) EXPECT_EQ(s.panel.buttons[i].state, before.buttons[i].state) << i;
  Key(s, vk::Letter('S'), platform::kCtrlHeld);
  EXPECT_EQ(Pngs(here.dir).size(), 2u);  // a second one never replaces the first
}

TEST(DesktopKeys, NoKeyWithCtrlIsAHotKeyOrALoadKey) {
  InDirectory here("desktop_keys_hot");
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  h.platform.CreateMainWindow("", 800, 600);
  RelayoutView(s, 800, 570);
  const ControlPanel before = s.panel;
  // Every key of the panel's table and the load keys M, N, X, with Ctrl and with Ctrl+Shift: no
  // state changes and no dialog is asked for (the headless dialog would take the queued answer).
  h.platform.QueueFileAnswer(std::string("/nonexistent/never-asked.3ds"));
  for (const ControlButton& b : before.buttons) {
    for (const std::uint32_t key : {std::uint32_t{b.key1}, std::uint32_t{b.key2}}) {
      if (key == 0) continue;
      Key(s, key, platform::kCtrlHeld);
      Key(s, key, platform::kCtrlHeld | platform::kShiftHeld);
    }
  }
  for (const char c : {'M', 'N', 'X'}) Key(s, vk::Letter(c), platform::kCtrlHeld);
  for (std::size_t i = 0; i < before.buttons.size(); ++i) EXPECT_EQ(s.panel.buttons[i].state, before.buttons[i].state) << i;
  EXPECT_FALSE(h.platform.PeekMessage());  // no quit posted either
  // Without Ctrl, and with Shift alone, S is "speed"'s key as before.
  Key(s, vk::Letter('S'), platform::kShiftHeld);
  EXPECT_NE(s.panel.State(Button::Speed), before.buttons[static_cast<std::size_t>(Button::Speed)].state);
}

TEST(DesktopKeys, ScriptKeysWithCtrlAndShift) {
  const std::string dir = test::MakeTempDirectory("desktop_keys_script");
  const std::string object = test::WriteTempFile("desktop_keys_script/triangle.asc", test::kTriangleAsc);
  const std::string script = test::WriteTempFile("desktop_keys_script/s.txt",
                                                 "frames 1\nkey CTRL+S\nstate \"speed\"\nkey SHIFT+CTRL+S\n"
                                                 "state \"speed\"\nkey S\nstate \"speed\"\n");
  const test::ProgramRun run = test::RunVarnel({"--headless", "--size", "800x600", "--script", script, object}, dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "speed=idle\nspeed=idle\nspeed=full\n");
  // Ctrl+S took the screenshot; Ctrl+Shift+S asked where to save the object, and with no answer
  // queued the request was cancelled.
  EXPECT_EQ(Pngs(dir).size(), 1u);
}

TEST(DesktopKeys, LongProgressLinesAreCutToTheStrip) {
  test::HeadlessSystem h(800, 600);
  System& s = *h.system;
  // Glyphs past the strip's width once ran on into the rows below (and, for a long path, out of
  // the bitmap): the rows under the text stay clear and the ink stops at the last whole character.
  s.progress.Message(std::string(5000, 'W'));
  const auto& strip = s.display.progress_strip;
  int last_inked = 0;
  for (int y = 0; y < kProgressHeight; ++y)
    for (int x = 0; x < kProgressWidth; ++x) {
      if (!strip[static_cast<std::size_t>(y) * kProgressWidth + x]) continue;
      EXPECT_TRUE(y >= 5 && y < 21) << x << "," << y;
      last_inked = std::max(last_inked, x);
    }
  EXPECT_LT(last_inked, 5 + 8 * static_cast<int>(kProgressTextLength));
  EXPECT_GE(last_inked, 5 + 8 * static_cast<int>(kProgressTextLength) - 8);
  EXPECT_EQ(s.progress.last(), std::string(5000, 'W'));
}

}  // namespace
}  // namespace varnel::app

namespace varnel::app {
namespace {

// "save obj." (F8) says in the progress strip which files it wrote and where, and which it could not.
TEST(SaveObjectFilesMessage, NamesTheFilesWrittenAndTheDirectory) {
  struct Case {
    const char* name;
    const char* blocked;  // a directory of this name stops that file
    const char* message;  // before " in <directory>"
  };
  const Case cases[] = {
      {"all written", nullptr, "Saved object.asc, object.3ds, chunks.bin"},
      {"3ds blocked", "object.3ds", "Not saved: object.3ds; saved object.asc, chunks.bin"},
  };
  for (const Case& c : cases) {
    InDirectory here(std::string("save_obj_message_") + (c.blocked ? "blocked" : "all"));
    const std::string object = test::WriteTempFile("save_obj_message/triangle.asc", test::kTriangleAsc);
    if (c.blocked) std::filesystem::create_directory(here.dir + "/" + c.blocked);
    test::HeadlessSystem h(800, 600);
    System& s = *h.system;
    StartUp(s, {std::uint16_t{1}, object});
    RunFrame(s);
    Key(s, vk::kF8, 0);
    EXPECT_EQ(s.progress.last(), std::string(c.message) + " in " + std::filesystem::current_path().string()) << c.name;
    EXPECT_TRUE(std::filesystem::is_regular_file(here.dir + "/object.asc")) << c.name;
  }
}

}  // namespace
}  // namespace varnel::app
