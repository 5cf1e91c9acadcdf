// One session: backend, system, start-up, main loop and the end of the run.

#include "app/session.h"

#include <cstdio>
#include <memory>
#include <new>

#include "app/exit_codes.h"
#include "app/panel_font.h"
#include "app/statistics.h"
#include "app/system.h"
#include "platform/headless_platform.h"
#include "platform/sdl_platform.h"

namespace varnel::app {

namespace {

constexpr char kNoWindowText[] = "varnel: cannot open a window (%s); use --headless for runs without a display\n";

}  // namespace

int RunSession(SessionOptions options, const SessionEnd& at_end) {
  std::unique_ptr<platform::Platform> backend;
  platform::HeadlessPlatform* headless = nullptr;
  if (options.headless) {
    const auto size = options.size.value_or(std::make_pair(1920, 1080));
    auto h = std::make_unique<platform::HeadlessPlatform>(kPanelFont, platform::ScreenSize{size.first, size.second});
    headless = h.get();
    // The end of a session that reports back raises instead of ending the process.
    headless->SetExitThrows(static_cast<bool>(at_end));
    backend = std::move(h);
    if (options.script) options.script->SetQuitAtEnd(true);
  } else {
    try {
      const auto size = options.size.value_or(std::make_pair(0, 0));
      backend = std::make_unique<platform::SdlPlatform>(kPanelFont, platform::ScreenSize{size.first, size.second});
    } catch (const platform::NoWindow& e) {
      std::fprintf(stderr, kNoWindowText, e.what());
      return kExitNoWindow;
    }
  }

  std::unique_ptr<System> system = MakeSystem(*backend);
  Script empty_script;
  Script* feed = options.script ? &*options.script : nullptr;
  if (options.headless && !feed) {
    // A headless run without a script draws its first frame and ends.
    empty_script.SetQuitAtEnd(true);
    feed = &empty_script;
  }
  int code = kExitOk;
  try {
    try {
      StartUp(*system, options.start);
      code = RunMainLoop(*system, feed);
    } catch (const platform::MemoryFailure&) {
      FatalMemoryError(*system);
    } catch (const std::bad_alloc&) {
      // Memory the standard library could not have (a list or a text) is the same failure.
      FatalMemoryError(*system);
    } catch (const platform::NoWindow& e) {
      std::fprintf(stderr, kNoWindowText, e.what());
      code = kExitNoWindow;
    }
    ShutDown(*system, code);
  } catch (const platform::ProcessExit& exit) {
    code = exit.code;
  }
  std::fflush(stdout);
  if (at_end) at_end(*system, code);
  return code;
}

}  // namespace varnel::app
