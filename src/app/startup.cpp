// Start-up, resize, the main loop and shut-down.

#include "app/startup.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "app/frame_cycle.h"
#include "app/memory_room.h"
#include "app/object_loading.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/script.h"
#include "app/system.h"
#include "app/window_procedure.h"
#include "math/vector_ops.h"
#include "pixel/fur.h"
#include "platform/cpu.h"
#include "platform/workers.h"
#include "procedural/bezier_patches.h"
#include "procedural/lights.h"
#include "procedural/long_pipe.h"

namespace varnel::app {

namespace {

// The longest the idle loop waits at once for a message.
constexpr int kIdleWaitMilliseconds = 500;

void FillHeaders(System& system) {
  system.display.view_header = {system.layout.view_width, -static_cast<std::int32_t>(system.layout.view_height)};
  system.display.panel_header = {kPanelWidth, -PanelRowsShown(system.layout)};
}

void ApplyLayout(System& system, std::uint32_t width, std::uint32_t height) {
  ApplyLayoutRule(system.layout, width, height);
  system.view.texture_area_second = {static_cast<float>(system.layout.view_width - 7),
                                     static_cast<float>(system.layout.view_height - 7)};
}

}  // namespace

void ChooseProcessorPath(System& system, bool plain_sse2) {
  system.has_sse42 = !plain_sse2 && platform::HasSse42();
  system.panel[Button::DrModel].state_count = static_cast<std::uint8_t>(render::DrawingModelStates(system.has_sse42));
}

bool PlainSse2Asked(const char* no_sse42) {
  return no_sse42 != nullptr && no_sse42[0] != '\0' && std::string_view(no_sse42) != "0";
}

void StartUp(System& system, const StartOptions& options) {
  platform::Platform& platform = system.platform;
  // The budget first: the planes, images and object are obtained within it.
  if (options.memory_limit) SetMemoryBudget(system, platform::MemoryBudget::Explicit(*options.memory_limit));
  ChooseProcessorPath(system, options.plain_sse2);
  system.rng.state = options.seed ? *options.seed : static_cast<std::uint16_t>(platform.TimeStamp());
  system.workers.SetThreadCap(options.threads);
  system.layout.processor_count = system.workers.Threads();
  system.output.directory = options.output_directory;

  const platform::ScreenSize screen = platform.Screen();
  system.layout.screen_width = screen.width;
  system.layout.screen_height = screen.height;
  system.layout.scale =
      static_cast<std::uint8_t>(std::clamp(options.scale.value_or(platform.DesktopScale()), 1, kLargestScale));
  const int scale = system.layout.scale;
  // A screen smaller than the layout's smallest window gets that window (the desktop lets it
  // reach past the screen's edge) instead of sizes that wrap below zero.
  ApplyLayout(system, static_cast<std::uint32_t>(std::max(screen.width, SmallestLayoutWidth(scale))),
              static_cast<std::uint32_t>(std::max(screen.height, SmallestLayoutHeight(scale))));

  ReserveRenderArena(system.arena, system.memory,
                     static_cast<std::size_t>(system.layout.view_width) * system.layout.view_height);
  system.fur_layers = system.memory.Obtain<std::uint8_t>(kFurLayersBytes);
  FillHeaders(system);

  // Window creation delivers the first size message; from here on the layout follows the client.
  const platform::ScreenSize client = platform.CreateMainWindow(kWindowTitle, system.layout.window_width,
                                                                system.layout.window_height);
  RelayoutView(system, client.width, client.height);
  platform.SetMinimumClientSize(SmallestLayoutWidth(scale), SmallestLayoutHeight(scale) - kTopBandHeight);

  procedural::ConvertPatchIndexTables(system.bezier);
  procedural::MakePipeRing(system.pipe, PipeSegmentsState(system.panel));
  system.view.zoom_factor = static_cast<float>(system.layout.view_height / 2);
  math::Normalise(system.view.shadow_direction);

  // The lights, images, fur layers and angle table are made beside the object's read and
  // refresh, in their own order: neither side reads what the other writes (the start-up object
  // is the file's, whose read and refresh use no random numbers), so both make what one after
  // the other makes.
  const procedural::BumpSource bumps = Option<procedural::BumpSource>(system.panel);
  // The lights and their maps are one job, the random images (in their order of the random
  // sequence) another: they write different images. Under a thread cap (--threads) the jobs
  // that find no room beside the caller run on it first.
  const std::uint32_t room = system.workers.ThreadCap().value_or(4) - 1;
  platform::BackgroundJob planes, lit, random;
  planes.Start([&system] { TouchFramePlanes(system.arena); }, room >= 1);
  lit.Start([&system] {
    procedural::NormaliseLightRecords(system.lights);
    procedural::NormaliseLightTable(system.lights);
    procedural::BuildSphereLightMap(system.lights, system.images);
    procedural::BuildEnvironmentMap(system.lights, system.images);
    procedural::ComputeLightPositions(system.lights);
  }, room >= 2);
  random.Start([&system, bumps] {
    procedural::BuildBumpMap(system.images, system.rng, bumps);
    procedural::MakeStripeTexture(system.images);
    pixel::MakeFurLayers({system.fur_layers.data(), system.fur_layers.bytes()}, system.rng);
    math::FillSinCosTable(system.sin_cos);
  }, room >= 3);
  BuildCurrentObject(system, ReadObjectFileAtStartup(system, options.object_file));
  planes.Join();
  lit.Join();
  random.Join();
  DrawControlPanel(system, true);
}

void RelayoutView(System& system, std::int32_t client_width, std::int32_t client_height) {
  // The message carries the width in its low and the height in its high 16 bits.
  std::uint32_t w = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(client_width)));
  std::uint32_t h = static_cast<std::uint16_t>(client_height) + 30u;
  const int scale = system.layout.scale;
  w = std::clamp<std::uint32_t>(w, SmallestLayoutWidth(scale), kLargestLayoutWidth);
  h = std::clamp<std::uint32_t>(h, SmallestLayoutHeight(scale), kLargestLayoutHeight);
  // Every plane must hold the view: a larger view than the planes gets new ones, when they fit
  // the budget (the new planes are obtained before the old go, with the overlays' masks of the
  // view beside them); otherwise the view keeps its size.
  Layout next = system.layout;
  ApplyLayoutRule(next, w, h);
  const std::size_t n = static_cast<std::size_t>(next.view_width) * next.view_height;
  if (n > system.arena.pixels) {
    const std::uint64_t need = RenderArenaBytes(n) + 3 * std::uint64_t{n};
    const std::uint64_t free = FreeMemory(system);
    if (need > free) {
      ++system.memory_refusals;
      system.progress.Notice("Not enough memory for a view of " + std::to_string(next.view_width) + " x " +
                             std::to_string(next.view_height) + ": its planes need " + platform::ByteSizeText(need) +
                             ", " + platform::ByteSizeText(free) + " free; the view stays " +
                             std::to_string(system.layout.view_width) + " x " + std::to_string(system.layout.view_height));
      return;
    }
    ReserveRenderArena(system.arena, system.memory, n);
  }
  ApplyLayout(system, w, h);
  FillHeaders(system);
  system.platform.StretchBlit(View(system.display.background_fill.data(), system.display.fill_header), 0, 0,
                              system.layout.window_width, system.layout.window_height);
  system.display.panel_shown = false;
}

int RunMainLoop(System& system, Script* script) {
  platform::Platform& platform = system.platform;
  // Whether a frame may draw something new: after a message (but a repaint, which shows the
  // picture as it is), and while the last frame says so. Otherwise the frame would draw the
  // same picture again: the window keeps the one it shows, and the loop waits for a message
  // instead (a script still running is the input, so its passes go on as before).
  bool frame_due = true;
  for (;;) {
    const bool drawn = frame_due && !system.panel.IsOn(Button::RayShdows);
    if (drawn) frame_due = RunFrame(system);
    if (!drawn && (script == nullptr || script->finished())) {
      platform.WaitForMessage(kIdleWaitMilliseconds);
    } else if (Option<procedural::EditMode>(system.panel) == procedural::EditMode::Off && Option<Speed>(system.panel) == Speed::Idle) {
      platform.Sleep(80);
    }
    if (script) script->Feed(system);
    if (!platform.PeekMessage()) continue;
    const platform::Message message = platform.GetMessage();
    if (message.kind == platform::MessageKind::Quit) return message.code;
    WindowProcedure(system, message);
    if (message.kind != platform::MessageKind::Paint) frame_due = true;
  }
}

void ShutDown(System& system, int code) {
  system.platform.DestroyMainWindow();
  system.platform.ExitProcess(code);
  std::abort();  // ExitProcess does not return; the call is virtual, so say so
}

}  // namespace varnel::app
