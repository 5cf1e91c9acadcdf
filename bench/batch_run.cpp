// The JSON batch over the bundled samples against the same files run one program start each:
// round after round, `varnel --headless --script S --out DIR --json` over the four samples, then
// the four single runs `varnel --headless --script S --out DIR FILE`, each round into fresh
// folders. A batch forks a fresh run per file, so it should cost no more than a start-up per file.
//   build/release/bench/batch_run
// Counters: batch_ms and singles_ms (medians of the rounds), batch_over_singles, and
// batch_per_file_ms, single_per_file_ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_processes.h"

namespace {

using namespace varnel;

constexpr int kRounds = 15;
const std::vector<std::string> kSamples = {"cube.3ds", "torus.3ds", "sphere.asc", "tetrahedron.asc"};

void JsonBatchOverSamples(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "varnel-bench-batch";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string script = dir / "script.txt";
  std::ofstream(script) << "frames 1\nstats json\n";
  std::vector<std::string> files;
  for (const std::string& s : kSamples) files.push_back(std::string(VARNEL_SOURCE_DIR) + "/samples/" + s);
  std::vector<double> batch, singles;
  bool failed = false;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      std::filesystem::remove_all(dir / "batch");
      std::filesystem::remove_all(dir / "single");
      std::vector<std::string> args = {"--headless", "--seed", "1", "--script", script, "--out", dir / "batch", "--json"};
      args.insert(args.end(), files.begin(), files.end());
      const double b = bench::TimedRun(VARNEL_PROGRAM, args);
      double sum = 0;
      for (const std::string& file : files) {
        const double one = bench::TimedRun(VARNEL_PROGRAM, {"--headless", "--seed", "1", "--script", script, "--out",
                                                            dir / "single" / std::filesystem::path(file).filename(), file});
        failed |= one < 0;
        sum += one;
      }
      failed |= b < 0;
      batch.push_back(b);
      singles.push_back(sum);
    }
  }
  if (failed) state.SkipWithError("a run failed");
  const double n = static_cast<double>(files.size());
  state.counters["batch_ms"] = bench::Median(batch);
  state.counters["singles_ms"] = bench::Median(singles);
  state.counters["batch_over_singles"] = bench::Median(batch) / bench::Median(singles);
  state.counters["batch_per_file_ms"] = bench::Median(batch) / n;
  state.counters["single_per_file_ms"] = bench::Median(singles) / n;
}

BENCHMARK(JsonBatchOverSamples)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
