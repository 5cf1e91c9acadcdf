// Thumbnails of a 40 000-face object at 256 x 256 (a torus of 200 x 100 quads written as a 3DS
// file first), as a file manager runs them: the whole command `varnel --thumbnail 256 IN OUT.png`
// as a process, alternated round by round with its floor, a process that only starts and ends
// (`varnel --version`); and the thumbnail in this process (DrawThumbnail and the PNG) beside the
// object read and refresh alone on a system that is not started.
//   build/release/bench/thumbnail
// Counters: command_ms and floor_ms (medians), command_over_floor; in_process_ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/object_loading.h"
#include "app/panel_font.h"
#include "app/system.h"
#include "app/thumbnail.h"
#include "bench/bench_processes.h"
#include "bench/meshops_objects.h"
#include "mesh/object_export.h"
#include "platform/headless_platform.h"

namespace {

using namespace varnel;

constexpr std::uint32_t kRings = 200, kSides = 100;  // 2 x 200 x 100 = 40 000 faces
constexpr int kSize = 256;
constexpr int kRounds = 21;

// The torus file, written once into a fresh folder.
const std::string& TorusFile() {
  static const std::string path = [] {
    const std::string dir = std::filesystem::temp_directory_path() / "varnel-bench-thumbnail";
    std::filesystem::create_directories(dir);
    // The tests' torus, its faces turned outwards as an object file's are.
    test::Generated torus = test::Torus(kRings, kSides);
    for (mesh::Face& f : torus.faces) std::swap(f[1], f[2]);
    platform::Memory memory;
    mesh::MeshStore m;
    bench::Load(m, memory, torus);
    const std::string file = dir + "/torus40k.3ds";
    if (!mesh::SaveObject(m, file, memory).empty()) std::abort();
    return file;
  }();
  return path;
}

void ThumbnailCommand(benchmark::State& state) {
  const std::string out = std::filesystem::path(TorusFile()).parent_path() / "thumbnail.png";
  std::vector<double> command, floor;
  for (auto _ : state) {
    for (int i = 0; i < kRounds; ++i) {
      command.push_back(bench::TimedRun(VARNEL_PROGRAM, {"--thumbnail", std::to_string(kSize), TorusFile(), out}));
      floor.push_back(bench::TimedRun(VARNEL_PROGRAM, {"--version"}));
    }
  }
  if (std::count(command.begin(), command.end(), -1.0) || std::count(floor.begin(), floor.end(), -1.0))
    state.SkipWithError("a run failed");
  state.counters["command_ms"] = bench::Median(command);
  state.counters["floor_ms"] = bench::Median(floor);
  state.counters["command_over_floor"] = bench::Median(command) / bench::Median(floor);
}

void ThumbnailInProcess(benchmark::State& state) {
  const std::string out = std::filesystem::path(TorusFile()).parent_path() / "in_process.png";
  for (auto _ : state) {
    platform::HeadlessPlatform platform(app::kPanelFont, {kSize + 400, kSize + 72});
    auto system = app::MakeSystem(platform);
    std::string error;
    const auto picture = app::DrawThumbnail(*system, kSize, TorusFile(), error);
    if (!picture || !platform::WritePng(*picture, out).empty()) state.SkipWithError("no thumbnail");
  }
}

// The floor of the in-process figure: a fresh system and the object's read, fit and refresh.
void ObjectReadOnly(benchmark::State& state) {
  for (auto _ : state) {
    platform::HeadlessPlatform platform(app::kPanelFont, {kSize + 400, kSize + 72});
    auto system = app::MakeSystem(platform);
    if (!app::LoadObjectFileFrom(*system, TorusFile(), false).loaded()) state.SkipWithError("no object");
  }
}

BENCHMARK(ThumbnailCommand)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ThumbnailInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ObjectReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
