// "Rm ins fac" (RemoveInsideFaces, 972 views of which 512 differ) and "Mark in vr"
// (MarkInsideVertices, the probe views of n processors) on the self-intersecting object of
// 42 924 faces (two linked tori, fitted into the unit cube as the commands get it), by the number
// of workers: the one-worker run is the baseline of the scaling. "fix norm V" (FixOrientation,
// two probe renders) beside them.
//
//   render_visibility_views [benchmark flags]
//
// Counters: faces kept (RemoveInsideFaces) and inside vertices (MarkInsideVertices), equal for
// every worker count; views rendered.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "math/vector_ops.h"
#include "meshops/refresh.h"
#include "platform/cpu.h"
#include "meshops_objects.h"
#include "procedural/builtin_objects.h"
#include "render/visibility_views.h"

namespace {

using namespace varnel;

const bench::Object& SelfIntersecting() {
  static const bench::Object o = [] {
    bench::Object t = test::LinkedTori(147, 73);
    meshops::FitUnitCube(t.vertices.data(), static_cast<std::uint32_t>(t.vertices.size()));
    return t;
  }();
  return o;
}

void RemoveInsideFaces(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  bench::Load(s.mesh, s.memory, SelfIntersecting());
  math::SinCosTable table;
  math::FillSinCosTable(table);
  const auto workers = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    bench::Restore(s.mesh, SelfIntersecting());
    state.ResumeTiming();
    render::RemoveInsideFaces(s.mesh, s.services, table, workers);
  }
  state.counters["faces_kept"] = s.mesh.face_count;
  state.counters["views"] = 512;
}
BENCHMARK(RemoveInsideFaces)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void MarkInsideVertices(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  bench::Load(s.mesh, s.memory, SelfIntersecting());
  math::SinCosTable table;
  math::FillSinCosTable(table);
  const auto processors = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) render::MarkInsideVertices(s.mesh, s.services, table, processors);
  state.counters["inside_vertices"] = s.mesh.inside_vertex_count;
  state.counters["views"] = render::MarkInsideVerticesViewCount(processors);
}
BENCHMARK(MarkInsideVertices)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The built-in heart, as "cur object" builds it, on four processors and on every processor
// the process may run on (the program's count), the plain pass beside the fast one.
void HeartViews(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  s.rng.state = 1;
  procedural::BuildHeartObject(s.mesh, s.memory, s.pipe, s.rng);
  meshops::RefreshDerived(s.mesh, s.services, {}, meshops::RefreshMode::Full);
  const std::vector<mesh::Face> faces(s.mesh.faces.data(), s.mesh.faces.data() + s.mesh.face_count);
  math::SinCosTable table;
  math::FillSinCosTable(table);
  const auto processors = state.range(1) != 0 ? platform::ProcessorCount() : 4u;
  const auto pass = state.range(2) != 0 ? render::ViewPass::Plain : render::ViewPass::Fast;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      state.PauseTiming();
      s.mesh.face_count = static_cast<std::uint32_t>(faces.size());
      std::copy(faces.begin(), faces.end(), s.mesh.faces.data());
      state.ResumeTiming();
      render::RemoveInsideFaces(s.mesh, s.services, table, processors, pass);
    } else {
      render::MarkInsideVertices(s.mesh, s.services, table, processors, 0, pass);
    }
  }
  state.counters["processors"] = processors;
  state.counters["faces_kept"] = s.mesh.face_count;
  state.counters["inside_vertices"] = s.mesh.inside_vertex_count;
}
// Arguments: RemoveInsideFaces (0) or MarkInsideVertices (1); four processors (0) or every
// processor (1); the fast pass (0) or the plain one (1).
BENCHMARK(HeartViews)
    ->Name("Heart")
    ->ArgNames({"mark_in_vr", "every_processor", "plain"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void FixOrientation(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  bench::Load(s.mesh, s.memory, SelfIntersecting());
  meshops::ComputeFaceNormals(s.mesh, s.services);
  math::SinCosTable table;
  math::FillSinCosTable(table);
  for (auto _ : state) render::FixOrientation(s.mesh, s.services, table, {17, 80, 200});
}
BENCHMARK(FixOrientation)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
