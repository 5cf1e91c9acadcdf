// Soak run: many headless frames through the program's own message path, cycling every drawing
// model and the options that change a frame (motion blur, culling, the texture mapping, bumps,
// the generated texture, the rotation axis), with loads, mesh commands, saves, undo and redo in
// between, sampling the resident memory after every cycle. A healthy run shows no growth after
// the first cycle and no error box. Not a test: it takes minutes.
//   build/release/bench/soak [--frames 10000] [--size 1920x1080]
// Each cycle leaves the undo history as it found it (its changes are undone before the next
// cycle's first change clears redo), so the history's own states do not count as growth.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/panel_font.h"
#include "app/startup.h"
#include "app/system.h"
#include "app/window_procedure.h"
#include "platform/headless_platform.h"
#include "platform/key_codes.h"

namespace {

using namespace varnel;

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

struct Soak {
  platform::HeadlessPlatform platform;
  std::unique_ptr<app::System> system;
  long frames = 0;

  Soak(int width, int height) : platform(app::kPanelFont, {width, height}), system(app::MakeSystem(platform)) {
    platform.CreateMainWindow("soak", width, height);
  }
  app::System& s() { return *system; }

  void Frame() {
    app::RunFrame(s());
    ++frames;
  }
  void Send(platform::Message m) {
    app::WindowProcedure(s(), m);
    // Messages the handling posted (repaints) are handled as the main loop would.
    while (platform.PeekMessage()) {
      const platform::Message next = platform.GetMessage();
      if (next.kind == platform::MessageKind::Quit) break;
      app::WindowProcedure(s(), next);
    }
  }
  void Key(std::uint32_t key, std::uint8_t modifiers = 0) {
    platform::Message m{platform::MessageKind::KeyDown};
    m.key = key;
    m.modifiers = modifiers;
    Send(m);
  }
  void Press(app::Button b) {
    const app::ControlButton& r = s().panel[b];
    platform::Message m{platform::MessageKind::LeftDown};
    m.x = s().layout.view_width + (r.left + r.right) / 2;
    m.y = (r.top + r.bottom) / 2;
    Send(m);
    m.kind = platform::MessageKind::LeftUp;
    Send(m);
  }
  void Drop(const std::string& path, std::uint8_t modifiers = 0) {
    platform::Message m{platform::MessageKind::Drop};
    m.path = path;
    m.modifiers = modifiers;
    Send(m);
  }
};

}  // namespace

int main(int argc, char** argv) {
  long total_frames = 10000;
  int width = 1920, height = 1080;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--frames") total_frames = std::atol(argv[i + 1]);
    if (option == "--size") std::sscanf(argv[i + 1], "%dx%d", &width, &height);
  }
  const std::string samples = std::string(VARNEL_SOURCE_DIR) + "/samples/";
  const std::vector<std::string> objects = {samples + "torus.3ds", samples + "cube.3ds", samples + "sphere.asc",
                                            samples + "tetrahedron.asc"};
  // "save obj." writes into the working directory: a scratch one.
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "varnel-soak";
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  std::vector<std::uint8_t> raw(512 * 512 * 3);
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7);
  const std::string texture = (scratch / "soak.raw").string();
  std::ofstream(texture, std::ios::binary).write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));

  Soak soak(width, height);
  app::System& s = soak.s();
  app::StartUp(s, {std::uint16_t{1}, objects[0]});
  const int models = s.panel[app::Button::DrModel].state_count;
  const int frames_per_model = 10;
  std::printf("soak: %ld frames at %dx%d, %d drawing models x %d frames a cycle\n", total_frames, width, height, models,
              frames_per_model);
  std::printf("cycle  frames  resident_MB  history_states  vertices\n");

  // The objects come round every objects.size() cycles and the redo states differ with them, so
  // the resident memory is compared round against round: the highest of the second round (the
  // first with every object and scratch size already seen) against the highest of all later ones.
  const int round = static_cast<int>(objects.size());
  long second_round_kb = 0, later_kb = 0;
  int cycle = 0;
  while (soak.frames < total_frames) {
    ++cycle;
    // The cycle's object changes: a load (replace), an append, a weld, the clean-ups; undone
    // at the end of the cycle, one redone and undone again.
    soak.Drop(objects[static_cast<std::size_t>(cycle) % objects.size()]);
    for (int m = 0; m < models && soak.frames < total_frames; ++m) {
      s.panel.SetState(app::Button::DrModel, static_cast<std::uint8_t>(m));
      s.panel.SetOn(app::Button::MotBlur, (m + cycle) % 3 == 0);
      s.panel.SetOn(app::Button::Culling, (m + cycle) % 2 == 0);
      switch (m % 6) {
        case 0: soak.Press(app::Button::TexMapp); break;
        case 1: soak.Press(app::Button::Bumps); break;
        case 2: soak.Press(app::Button::Texture); break;
        case 3: soak.Press(app::Button::Rotary); break;
        case 4: soak.Key(vk::Letter('Q')); break;  // "Rm red ver"
        case 5: soak.Press(app::Button::RmDeadTr); break;
      }
      if (m == models / 2) {
        soak.Drop(objects[1], platform::kShiftHeld);
        soak.Drop(texture);
        soak.Key(vk::kF8);  // "save obj."
      }
      for (int f = 0; f < frames_per_model && soak.frames < total_frames; ++f) soak.Frame();
    }
    while (s.history.undo_count() > 0) soak.Key(vk::Letter('Z'), platform::kCtrlHeld);
    soak.Key(vk::Letter('Y'), platform::kCtrlHeld);
    soak.Key(vk::Letter('Z'), platform::kCtrlHeld);
    soak.Frame();
    const long kb = ResidentKilobytes();
    const bool whole = soak.frames < total_frames;  // the last cycle may be cut short
    if (cycle > round && cycle <= 2 * round) second_round_kb = std::max(second_round_kb, kb);
    if (cycle > 2 * round && whole) later_kb = std::max(later_kb, kb);
    std::printf("%5d  %6ld  %11.1f  %14zu  %8u\n", cycle, soak.frames, kb / 1024.0,
                s.history.undo_count() + s.history.redo_count(), s.mesh.vertex_count);
    std::fflush(stdout);
  }
  const std::size_t errors = soak.platform.errors_shown().size();
  std::printf("highest resident in the second round of objects %.1f MB, in every later round %.1f MB, growth %.1f MB; "
              "error boxes: %zu\n",
              second_round_kb / 1024.0, later_kb / 1024.0, (later_kb - second_round_kb) / 1024.0, errors);
  return errors == 0 ? 0 : 1;
}
