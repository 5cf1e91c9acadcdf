// The main loop's idle passes: with nothing changed since the last frame the loop draws nothing
// (the window keeps its picture) and waits for a message; after an idle stretch, a changed
// option, an input or a command draws what a loop drawing every pass draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/script.h"
#include "app/startup.h"
#include "app/system.h"
#include "app/window_procedure.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using platform::MessageKind;

// The loop drawing a frame every pass, with the rest of the pass as RunMainLoop has it: the
// reference the idle passes must not change.
void EveryPassLoop(System& s, Script& script) {
  for (;;) {
    if (!s.panel.IsOn(Button::RayShdows)) RunFrame(s);
    script.Feed(s);
    if (!s.platform.PeekMessage()) continue;
    const platform::Message message = s.platform.GetMessage();
    if (message.kind == MessageKind::Quit) return;
    WindowProcedure(s, message);
  }
}

struct Shown {
  std::vector<std::uint32_t> surface;
  int presents = 0;
};

// The cube started on a 720 x 520 screen, turned for a few frames, stopped, left alone for a
// stretch of frames, then changed as the case says and drawn a few frames more.
Shown ShowChange(const std::string& change, bool every_pass) {
  test::HeadlessSystem h{720, 520};
  System& s = *h.system;
  StartUp(s, {std::uint16_t{7}, test::SourcePath("samples/cube.3ds")});
  std::string error;
  Script script = Script::FromText(
      "frames 3\npress \"run / stop\"\nframes 20\n" + change + "\nframes 3\n", error);
  EXPECT_EQ(error, "");
  script.SetQuitAtEnd(true);
  if (every_pass)
    EveryPassLoop(s, script);
  else
    RunMainLoop(s, &script);
  const platform::ClientSurface& surface = h.platform.Surface();
  return {{surface.pixels(), surface.pixels() + static_cast<std::size_t>(surface.width()) * surface.height()},
          h.platform.presents()};
}

TEST(MainLoop, AfterAnIdleStretchAChangeDrawsWhatDrawingEveryPassDraws) {
  struct Case {
    const char* name;
    std::string change;
  };
  const std::vector<Case> cases = {
      {"nothing", ""},
      {"model by its key", "key SPACE"},
      {"option on the panel", "press \"culling\""},
      {"turn by a drag", "press \"rotary\"\npress \"rotary\"\npress \"rotary\"\ndown 150 200\nmove 190 230\nup 190 230"},
      {"command", "press \"do triang.\""},
      {"window size", "size 680 460"},
      {"motion blur", "press \"mot. blur\"\nframes 5"},
  };
  for (const Case& c : cases) {
    const Shown idle = ShowChange(c.change, false);
    const Shown every = ShowChange(c.change, true);
    EXPECT_TRUE(idle.surface == every.surface) << c.name;
    // The stretch of 20 frames with nothing changed drew none of them again.
    EXPECT_LE(idle.presents + 18, every.presents) << c.name;
  }
}

// A repaint shows the picture as it is: no frame follows it, and the passes with nothing to draw
// wait for a message (the headless backend's wait returns at once).
TEST(MainLoop, RepaintsDrawNoFrameAndIdlePassesWait) {
  test::HeadlessSystem h{640, 480};
  System& s = *h.system;
  StartUp(s, {std::uint16_t{7}, test::SourcePath("samples/cube.3ds")});
  while (h.platform.PeekMessage()) WindowProcedure(s, h.platform.GetMessage());
  SetOption(s.panel, Turning::Stopped);
  h.platform.PostMessage(platform::Message{MessageKind::Paint});
  h.platform.PostMessage(platform::Message{MessageKind::Paint});
  h.platform.PostQuit(0);
  EXPECT_EQ(RunMainLoop(s, nullptr), 0);
  EXPECT_EQ(h.platform.presents(), 1) << "the first pass draws; the repaints draw no frame";
  EXPECT_EQ(h.platform.waits(), 2) << "the two passes after a repaint wait";
}

}  // namespace
}  // namespace varnel::app
