// Test support: a fresh headless system in a few lines.
#pragma once

#include <memory>

#include "app/panel_font.h"
#include "app/startup.h"
#include "app/system.h"
#include "platform/headless_platform.h"

namespace varnel::test {

// A headless platform of the given screen size whose ExitProcess raises ProcessExit, and a
// fresh system on it. Start-up has not run (call app::StartUp for that), but the processor path
// is chosen as start-up chooses it when the plain one is not asked for.
struct HeadlessSystem {
  explicit HeadlessSystem(int width = 1920, int height = 1080)
      : platform(app::kPanelFont, {width, height}), system(app::MakeSystem(platform)) {
    platform.SetExitThrows(true);
    app::ChooseProcessorPath(*system, false);
  }
  platform::HeadlessPlatform platform;
  std::unique_ptr<app::System> system;
};

}  // namespace varnel::test
