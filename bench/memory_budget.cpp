// What the memory budget costs a command: "do triang." on the sample torus split to 691 200 faces,
// refused by a budget too small for the next split (the whole command: its size check, the
// refusal's message in the top band), beside the size check alone (the need and what is free,
// with an explicit budget and with the system's, which reads /proc and the cgroup files), the
// message alone, and the split that fits, which a refusal saves.
//   build/release/bench/memory_budget --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/commands.h"
#include "app/memory_room.h"
#include "app/panel_font.h"
#include "app/startup.h"
#include "app/system.h"
#include "mesh/mesh_history.h"
#include "platform/headless_platform.h"

namespace {

using namespace varnel;

struct Program {
  platform::HeadlessPlatform platform{app::kPanelFont, {1280, 800}};
  std::unique_ptr<app::System> system = app::MakeSystem(platform);
  Program() {
    app::System& s = *system;
    app::StartUp(s, {std::uint16_t{1}, std::string(VARNEL_SOURCE_DIR) + "/samples/torus.3ds"});
    for (int i = 0; i < 2; ++i) Press();  // 43 200 faces to 691 200
    s.history.Clear();
  }
  void Press() {
    app::System& s = *system;
    app::AdvanceButton(s.panel, s.panel[app::Button::DoTriang]);
    app::RunPendingCommand(s);
  }
  // A budget with room for what is held and half the next split.
  void Tighten() {
    app::System& s = *system;
    s.panel.pending_command = static_cast<std::uint16_t>(app::Button::DoTriang);
    const std::uint64_t need = app::CommandGrowth(s, s.panel.pending_command)->bytes;
    s.panel.pending_command = 0;
    app::SetMemoryBudget(s, platform::MemoryBudget::Explicit(s.memory.held() + need / 2));
  }
};

void RefusedDoTriang(benchmark::State& state) {
  Program p;
  p.Tighten();
  const std::size_t refusals = app::MemoryRefusals(*p.system);
  for (auto _ : state) p.Press();
  if (app::MemoryRefusals(*p.system) - refusals != state.iterations()) state.SkipWithError("a split was not refused");
}

// range(0) 1: the explicit budget; 0: the system's.
void SizeCheck(benchmark::State& state) {
  Program p;
  if (state.range(0) == 1) p.Tighten();
  const std::uint16_t id = static_cast<std::uint16_t>(app::Button::DoTriang);
  for (auto _ : state) {
    const std::optional<app::Growth> growth = app::CommandGrowth(*p.system, id);
    benchmark::DoNotOptimize(growth->bytes > app::FreeMemory(*p.system));
  }
}

// The refusal's message alone: shown at once in the top band.
void RefusalMessageAlone(benchmark::State& state) {
  Program p;
  const std::string text = "Not enough memory for do triang.: 2.8 M faces need 366 MB, 183 MB free";
  for (auto _ : state) p.system->progress.Notice(text);
}

// The split that fits, from the same object each time (undone after it).
void TessellateObjectThatFits(benchmark::State& state) {
  Program p;
  for (auto _ : state) {
    p.Press();
    state.PauseTiming();
    p.system->history.Undo(p.system->mesh);
    p.system->history.Clear();
    state.ResumeTiming();
  }
}

BENCHMARK(RefusedDoTriang)->Unit(benchmark::kMicrosecond);
BENCHMARK(SizeCheck)->Arg(1)->ArgName("explicit_budget")->Unit(benchmark::kMicrosecond);
BENCHMARK(SizeCheck)->Arg(0)->ArgName("explicit_budget")->Unit(benchmark::kMicrosecond);
BENCHMARK(RefusalMessageAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(TessellateObjectThatFits)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
