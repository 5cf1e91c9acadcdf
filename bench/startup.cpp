// Start-up to the first frame on the bundled samples, as the program runs it headless at
// 1920 x 1080: a fresh system, StartUp (layout, planes, window, object read and refresh, lights,
// maps, panel), then the first RunFrame. Beside it, to show where the time goes: StartUp alone,
// the object read and refresh alone (BuildCurrentObject again on a started system), and a later
// frame of the same system, the baseline the first frame's extra cost (first touches of the
// planes, the worker threads' start) is read against.
//   build/release/bench/startup --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/frame_cycle.h"
#include "app/object_loading.h"
#include "app/panel_font.h"
#include "app/startup.h"
#include "app/system.h"
#include "platform/headless_platform.h"

namespace {

using namespace varnel;

std::string Sample(const char* name) { return std::string(VARNEL_SOURCE_DIR) + "/samples/" + name; }

struct Program {
  platform::HeadlessPlatform platform{app::kPanelFont, {1920, 1080}};
  std::unique_ptr<app::System> system = app::MakeSystem(platform);
};

void StartUpToFirstFrame(benchmark::State& state, const char* sample) {
  const std::string object = Sample(sample);
  for (auto _ : state) {
    auto program = std::make_unique<Program>();
    app::StartUp(*program->system, {std::uint16_t{1}, object});
    app::RunFrame(*program->system);
    benchmark::DoNotOptimize(program->system->arena.color_buffer[0]);
    state.PauseTiming();
    program.reset();  // the shut-down is not part of the start-up
    state.ResumeTiming();
  }
}

void StartUpOnly(benchmark::State& state, const char* sample) {
  const std::string object = Sample(sample);
  for (auto _ : state) {
    auto program = std::make_unique<Program>();
    app::StartUp(*program->system, {std::uint16_t{1}, object});
    state.PauseTiming();
    program.reset();
    state.ResumeTiming();
  }
}

void ObjectReadAndRefresh(benchmark::State& state, const char* sample) {
  Program program;
  app::StartUp(*program.system, {std::uint16_t{1}, Sample(sample)});
  for (auto _ : state) app::BuildCurrentObject(*program.system);
}

void LaterFrame(benchmark::State& state, const char* sample) {
  Program program;
  app::StartUp(*program.system, {std::uint16_t{1}, Sample(sample)});
  app::RunFrame(*program.system);
  for (auto _ : state) app::RunFrame(*program.system);
}

BENCHMARK_CAPTURE(StartUpToFirstFrame, torus, "torus.3ds")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(StartUpToFirstFrame, cube, "cube.3ds")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(StartUpOnly, torus, "torus.3ds")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ObjectReadAndRefresh, torus, "torus.3ds")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LaterFrame, torus, "torus.3ds")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
