// The main loop's own work around FrameRender on the torus with "Flat Shading" and the turn
// stopped: a whole RunFrame beside FrameRender alone (the baseline), and the loop's pieces on
// their own: the PickBuffer fill, the statistics, the view's and the panel's copies to the client
// surface and the drawing model's name. RunFrame minus FrameRender is the loop's cost.
//   build/release/bench/main_loop --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// LoopCostInterleaved gives the loop's cost from the two alternated in the same run:
//   build/release/bench/main_loop --benchmark_filter=LoopCost --benchmark_repetitions=7

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/panel_font.h"
#include "app/panel_view.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/system.h"
#include "platform/headless_platform.h"
#include "render/frame_render.h"

namespace {

using namespace varnel;

struct Program {
  platform::HeadlessPlatform platform{app::kPanelFont, {1920, 1080}};
  std::unique_ptr<app::System> system = app::MakeSystem(platform);
  Program() {
    app::System& s = *system;
    app::StartUp(s, {std::uint16_t{1}, std::string(VARNEL_SOURCE_DIR) + "/samples/torus.3ds"});
    s.panel.SetState(app::Button::DrModel, 1);  // "Flat Shading"
    app::SetOption(s.panel, app::Turning::Stopped);
    app::RunFrame(s);
  }
  std::size_t Pixels() const { return std::size_t{system->layout.view_width} * system->layout.view_height; }
};

void WholeRunFrame(benchmark::State& state) {
  Program p;
  for (auto _ : state) app::RunFrame(*p.system);
}

void FrameRenderAlone(benchmark::State& state) {
  Program p;
  for (auto _ : state) render::FrameRender(app::FrameInputOf(*p.system));
}

void PickBufferFill(benchmark::State& state) {
  Program p;
  for (auto _ : state) {
    std::fill_n(p.system->arena.pick_buffer, p.Pixels(), app::kNothingPicked);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.Pixels() * 4));
}

void Statistics(benchmark::State& state) {
  Program p;
  for (auto _ : state) app::DrawStatistics(*p.system);
}

void ViewCopy(benchmark::State& state) {
  Program p;
  app::System& s = *p.system;
  for (auto _ : state)
    s.platform.StretchBlit(View(s.arena.color_buffer, s.display.view_header), 0, app::kTopBandHeight,
                           s.layout.view_width, s.layout.view_height);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.Pixels() * 4));
}

void PanelCopyAndName(benchmark::State& state) {
  Program p;
  app::System& s = *p.system;
  for (auto _ : state) {
    app::ShowPanel(s);
    s.platform.WriteText(10, 10, app::DrawingModelName(1));
  }
}

// RunFrame and FrameRender alone, alternated in runs of 25 frames so that both meet the same
// moments of a busy machine, and each run follows its own kind (a render alone does not pay for
// the cache the loop's copies took): loop_ms is the median RunFrame, render_ms the median
// FrameRender, loop_cost_ms their difference (the loop's own work) and loop_cost_ratio that over
// render_ms. The first frame of each run is not counted.
void LoopCostInterleaved(benchmark::State& state) {
  Program p;
  std::vector<double> loop, render;
  using Clock = std::chrono::steady_clock;
  constexpr int kRun = 25;
  for (auto _ : state) {
    for (int k = 0; k < kRun; ++k) {
      const auto t0 = Clock::now();
      app::RunFrame(*p.system);
      if (k) loop.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    for (int k = 0; k < kRun; ++k) {
      const auto t0 = Clock::now();
      render::FrameRender(app::FrameInputOf(*p.system));
      if (k) render.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double l = median(loop), r = median(render);
  state.counters["loop_ms"] = l;
  state.counters["render_ms"] = r;
  state.counters["loop_cost_ms"] = l - r;
  state.counters["loop_cost_ratio"] = (l - r) / r;
}

// The pieces where they run, right after a render: the fill before FrameRender, the copy after.
void FillThenRender(benchmark::State& state) {
  Program p;
  for (auto _ : state) {
    std::fill_n(p.system->arena.pick_buffer, p.Pixels(), app::kNothingPicked);
    render::FrameRender(app::FrameInputOf(*p.system));
  }
}

void RenderThenCopy(benchmark::State& state) {
  Program p;
  app::System& s = *p.system;
  for (auto _ : state) {
    render::FrameRender(app::FrameInputOf(s));
    s.platform.StretchBlit(View(s.arena.color_buffer, s.display.view_header), 0, app::kTopBandHeight,
                           s.layout.view_width, s.layout.view_height);
  }
}

// The same gap between two renders as the copy makes, spent waiting: shows how much of the
// copy's cost in place is the worker threads going to sleep and waking up again.
void RenderThenWait(benchmark::State& state) {
  Program p;
  for (auto _ : state) {
    render::FrameRender(app::FrameInputOf(*p.system));
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
}

BENCHMARK(LoopCostInterleaved)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(16);
BENCHMARK(WholeRunFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameRenderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FillThenRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderThenCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderThenWait)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PickBufferFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Statistics)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ViewCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanelCopyAndName)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
