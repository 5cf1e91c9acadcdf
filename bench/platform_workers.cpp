// Worker pool benchmark: how long a fan-out, an unpinned pair and a spread over every processor
// (at most 16) of empty routines take to start and finish, right after the previous one (as a frame's stages follow one another) and after the
// workers have been idle for a few milliseconds (the baseline: workers asleep).
//
//   platform_workers [--idle-us N] [benchmark flags]
//
// Counters: median_us and min_us per call.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/cpu.h"
#include "platform/workers.h"

namespace {

using namespace varnel;

int g_idle_us = 3000;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Busy-waits instead of sleeping, so that the calling thread's own wake-up is not measured.
void Idle(int microseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  while (std::chrono::steady_clock::now() < end) {
  }
}

// range(0): 0 fan-out, 1 pair, 2 spread; range(1): idle microseconds before each call (0 or --idle-us).
void BM_Dispatch(benchmark::State& state) {
  static platform::Workers workers;
  const bool pair = state.range(0) == 1, spread = state.range(0) == 2;
  const auto spread_count = std::min<std::uint32_t>(platform::ProcessorCount(), platform::kMaxSpreadWorkers);
  const int idle = state.range(1) != 0 ? g_idle_us : 0;
  const platform::WorkerRoutine nothing = [](std::uint32_t) {};
  std::vector<double> us;
  for (auto _ : state) {
    state.PauseTiming();
    Idle(idle);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    if (pair)
      workers.Pair({nothing, 0, platform::kNotPinned}, {nothing, 1, platform::kNotPinned});
    else if (spread)
      workers.Spread(nothing, spread_count);
    else
      workers.FanOut(nothing, 0);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_us"] = Median(us);
  state.counters["min_us"] = *std::min_element(us.begin(), us.end());
  const std::string kind = pair ? "pair" : spread ? "spread of " + std::to_string(spread_count) : "fan-out";
  state.SetLabel(kind + (idle ? " after idling" : " back to back"));
}

}  // namespace

int main(int argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--idle-us" && i + 1 < argc)
      g_idle_us = std::stoi(argv[++i]);
    else
      argv[out++] = argv[i];
  }
  argc = out;
  benchmark::RegisterBenchmark("BM_Dispatch", BM_Dispatch)
      ->ArgNames({"pair", "idle"})
      ->Args({0, 1})
      ->Args({0, 0})
      ->Args({1, 1})
      ->Args({1, 0})
      ->Args({2, 1})
      ->Args({2, 0})
      ->Iterations(400);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
