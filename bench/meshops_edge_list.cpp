// BuildEdgeList on closed tori of 10^4, 10^5 and 10^6 faces, against the plain way to get the
// same list in the same run: std::sort of the 3F (lower, higher) records and std::unique.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "meshops/edge_list.h"
#include "meshops_objects.h"

namespace {

using namespace varnel;

// Gives the reference figure for BM_BuildEdgeList. Filling the records is timed with the sort,
// since sorting and std::unique leave the array unfit for the next pass.
void BM_SortUniqueBaseline(benchmark::State& state) {
  const bench::Object o = bench::Torus(static_cast<std::uint32_t>(state.range(0)));
  std::vector<std::uint64_t> edges(3 * o.faces.size());
  std::size_t unique = 0;
  for (auto _ : state) {
    for (std::size_t f = 0; f < o.faces.size(); ++f)
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t a = o.faces[f][c], b = o.faces[f][(c + 1) % 3];
        // The lower index goes in the high half, so both faces at an edge give one key whichever
        // way they run along it: 7 to 3 and 3 to 7 both become 3 << 32 | 7.
        edges[3 * f + c] = (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
      }
    std::sort(edges.begin(), edges.end());
    // Only the count is taken; the vector keeps its 3F elements for the next fill.
    unique = static_cast<std::size_t>(std::unique(edges.begin(), edges.end()) - edges.begin());
    benchmark::DoNotOptimize(unique);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * o.faces.size()));
  state.counters["edges"] = static_cast<double>(unique);
}
BENCHMARK(BM_SortUniqueBaseline)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BuildEdgeList(benchmark::State& state) {
  const bench::Object o = bench::Torus(static_cast<std::uint32_t>(state.range(0)));
  bench::BenchSystem b;
  app::System& s = *b.system;
  bench::Load(s.mesh, s.memory, o);
  std::uint32_t u = 0;
  for (auto _ : state) {
    u = meshops::BuildEdgeList(s.mesh, s.services);
    benchmark::DoNotOptimize(u);
  }
  // Counts the faces really built, as the torus rounds its argument: 100000 gives 158 columns and
  // 316 rows, so 99856 faces.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * o.faces.size()));
  state.counters["edges"] = u;
}
BENCHMARK(BM_BuildEdgeList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
