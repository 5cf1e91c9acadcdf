// RefreshDerived (RefreshMode::Full) on closed tori of 10^4, 10^5 and 10^6 faces, against a baseline from
// the same run: std::sort of the 3F corner records (vertex, face), the cost of the one sort an
// O(F log F) refresh cannot avoid.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "meshops/refresh.h"
#include "meshops_objects.h"

namespace {

using namespace varnel;

void BM_CornerSortBaseline(benchmark::State& state) {
  const bench::Object o = bench::Torus(static_cast<std::uint32_t>(state.range(0)));
  std::vector<std::uint64_t> corners(3 * o.faces.size());
  for (auto _ : state) {
    for (std::size_t f = 0; f < o.faces.size(); ++f)
      for (int c = 0; c < 3; ++c) corners[3 * f + c] = (std::uint64_t{o.faces[f][c]} << 32) | f;
    std::sort(corners.begin(), corners.end());
    benchmark::DoNotOptimize(corners.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * o.faces.size()));
}
BENCHMARK(BM_CornerSortBaseline)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RefreshDerived(benchmark::State& state) {
  const bench::Object o = bench::Torus(static_cast<std::uint32_t>(state.range(0)));
  bench::BenchSystem b;
  app::System& s = *b.system;
  bench::Load(s.mesh, s.memory, o);
  for (auto _ : state) {
    state.PauseTiming();
    bench::Restore(s.mesh, o);
    state.ResumeTiming();
    meshops::RefreshDerived(s.mesh, s.services, meshops::TextureMapping{}, meshops::RefreshMode::Full);
    benchmark::DoNotOptimize(s.mesh.edge_count);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * o.faces.size()));
  state.counters["edges"] = s.mesh.edge_count;
}
BENCHMARK(BM_RefreshDerived)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
