// Test support: a fresh headless system in a few lines.
#pragma once

#include <memory>

#include <algorithm>
#include <vector>

#include "app/panel_font.h"
#include "app/startup.h"
#include "app/system.h"
#include "platform/headless_platform.h"
#include "render/frame_geometry.h"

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

// The object as if the last frame had drawn it at these screen positions (one per vertex) with
// an unturned view at zoom 1: the frame's geometry filled and stamped current for the object.
inline void SetDrawn(app::System& s, const std::vector<math::Vec3>& screen) {
  render::FrameGeometry& drawn = s.frame_geometry;
  render::ReserveObjectGeometry(drawn, s.mesh, true, s.memory);
  std::copy(screen.begin(), screen.end(), drawn.screen_vertices.data());
  const math::Mat3 unturned{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
  drawn.stamp = {true, s.object_version, {unturned, unturned}, s.layout.view_width, s.layout.view_height};
}

}  // namespace varnel::test
