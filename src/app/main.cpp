// The program's entry: the command line, the backend, start-up and the main loop.

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/command_line.h"
#include "app/panel_font.h"
#include "app/script.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/system.h"
#include "platform/headless_platform.h"
#include "platform/sdl_platform.h"

namespace {

// Reads the command line, loads an optional script, picks the headless or the window backend and
// builds the system on it, then starts up and runs the main loop. A bad command line or script
// returns 2 before a backend exists. The main loop's exit code goes to ShutDown instead of being
// returned from here.
constexpr char kNoWindowText[] = "varnel: cannot open a window (%s); use --headless for runs without a display\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace varnel;
  std::string error;
  const std::optional<app::CommandLine> line =
      app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::fprintf(stderr, "varnel: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (line->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (line->version) {
    std::puts("varnel " VARNEL_VERSION);
    return 0;
  }
  std::optional<app::Script> script;
  if (line->script) {
    script = app::Script::Load(*line->script, error);
    if (!script) {
      std::fprintf(stderr, "varnel: %s\n", error.c_str());
      return 2;
    }
  }

  std::unique_ptr<platform::Platform> backend;
  if (line->headless) {
    const auto size = line->size.value_or(std::make_pair(1920, 1080));
    backend = std::make_unique<platform::HeadlessPlatform>(app::kPanelFont, platform::ScreenSize{size.first, size.second});
    // With a window the script's own setting stands, so reaching its end need not end the run.
    if (script) script->SetQuitAtEnd(true);
  } else {
    try {
      const auto size = line->size.value_or(std::make_pair(0, 0));
      backend = std::make_unique<platform::SdlPlatform>(app::kPanelFont, platform::ScreenSize{size.first, size.second});
    } catch (const platform::NoWindow& e) {
      std::fprintf(stderr, kNoWindowText, e.what());
      return 1;
    }
  }

  std::unique_ptr<app::System> system = app::MakeSystem(*backend);
  app::Script empty_script;
  // Points into script, which must therefore outlive the loop. After the headless case below, null
  // is left only for a windowed run without a script.
  app::Script* feed = script ? &*script : nullptr;
  if (line->headless && !feed) {
    // A headless run without a script draws its first frame and ends.
    empty_script.SetQuitAtEnd(true);
    feed = &empty_script;
  }
  int code = 0;
  try {
    app::StartUp(*system, {line->seed, line->object_file});
    code = app::RunMainLoop(*system, feed);
  } catch (const MemoryFailure&) {
    app::FatalMemoryError(*system);
  } catch (const platform::NoWindow& e) {
    // Raised once the system exists, so status 1 goes through ShutDown instead of a plain return.
    std::fprintf(stderr, kNoWindowText, e.what());
    code = 1;
  }
  app::ShutDown(*system, code);
}
