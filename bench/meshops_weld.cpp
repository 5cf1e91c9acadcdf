// WeldScreenVertices ("Rm red ver", t = 4, x, y and z) on tiled objects of 10^4, 10^5 and 10^6
// faces whose tile borders are joined, and on about 500 000 vertices; the baseline in the same
// run is the plain pairwise loop the grid replaces (same merges), at the sizes it can finish.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "mesh/mesh_store_arrays.h"
#include "meshops/chunks.h"
#include "meshops/cleanup.h"
#include "meshops_objects.h"

namespace {

using namespace varnel;

constexpr float kTolerance = 4.0f;
constexpr math::PointF kAreaFirst{-1e6f, -1e6f}, kAreaSecond{1e6f, 1e6f};

// The object restored, and its screen positions (the object's own) in `screen`, a block with
// the spare room of the frame's.
void PrepareScreen(mesh::MeshStore& mesh, const bench::Object& o, platform::Block<math::Vec3>& screen) {
  bench::Restore(mesh, o);
  std::copy(o.vertices.begin(), o.vertices.end(), screen.data());
}

// The pairwise loop over every open pair, with the same incidence and face updates.
void PairwiseWeld(mesh::MeshStore& mesh, platform::Services& services, const platform::Block<math::Vec3>& screen) {
  meshops::ChunkResult r = meshops::DetectChunks(mesh, services, meshops::ChunkForm::IncidenceOnly);
  const std::uint32_t v = mesh.vertex_count;
  std::vector<std::uint8_t> done(v, 0);
  const math::Vec3* p = screen.data();
  const float t = kTolerance;
  for (std::uint32_t i = 0; i < v; ++i) {
    if (done[i]) continue;
    for (std::uint32_t j = 0; j < v; ++j) {
      if (j == i || done[j]) continue;
      if (!(p[i].x - t <= p[j].x && p[j].x < p[i].x + t && p[i].y - t <= p[j].y && p[j].y < p[i].y + t &&
            p[i].z - t <= p[j].z && p[j].z < p[i].z + t))
        continue;
      for (std::uint32_t k = r.incidence.first[j]; k < r.incidence.pair_count && r.incidence.pairs[k].key == j; ++k)
        for (int c = 0; c < 3; ++c)
          if (mesh.faces[r.incidence.pairs[k].value][c] == j) mesh.faces[r.incidence.pairs[k].value][c] = i;
      done[j] = 1;
    }
  }
  meshops::RemoveUnusedVertices(mesh, services, mesh.vertices.data());
}

template <bool kPairwise>
void Weld(benchmark::State& state, const bench::Object& o) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  bench::Load(s.mesh, s.memory, o);
  platform::Block<math::Vec3> screen = s.memory.ObtainElements<math::Vec3>(o.vertices.size(), mesh::kFaceArraySpareBytes);
  for (auto _ : state) {
    state.PauseTiming();
    PrepareScreen(s.mesh, o, screen);
    state.ResumeTiming();
    if (kPairwise)
      PairwiseWeld(s.mesh, s.services, screen);
    else
      meshops::WeldScreenVertices(s.mesh, s.services, screen.data(), kTolerance, meshops::WeldAxes::XYZ, kAreaFirst,
                                  kAreaSecond);
    benchmark::DoNotOptimize(s.mesh.vertex_count);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * o.vertices.size()));
  state.counters["vertices_in"] = static_cast<double>(o.vertices.size());
  state.counters["vertices_out"] = s.mesh.vertex_count;
}

void BM_PairwiseWeldBaseline(benchmark::State& state) {
  Weld<true>(state, bench::Tiles(static_cast<std::uint32_t>(state.range(0))));
}
BENCHMARK(BM_PairwiseWeldBaseline)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_WeldScreenVertices(benchmark::State& state) {
  Weld<false>(state, bench::Tiles(static_cast<std::uint32_t>(state.range(0))));
}
// 790 016 faces are 6172 tiles of 81 vertices: 499 932 vertices.
BENCHMARK(BM_WeldScreenVertices)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(790016)->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
