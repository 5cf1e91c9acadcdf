// The procedural objects: one teapot rebuild as a control-point drag runs it (tessellation, weld
// and refresh), against the tessellation alone in the same run; "calc" of the longest pipe the
// options allow (B-spline, S = 16, 20 steps: 920 rings of 9), sweep and refresh, against the
// sweep alone; and the heart with its refresh.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "math/vector_ops.h"
#include "meshops/refresh.h"
#include "meshops_objects.h"
#include "procedural/bezier_patches.h"
#include "procedural/builtin_objects.h"
#include "procedural/long_pipe.h"
#include "render/geometry.h"

namespace {

using namespace varnel;

// The teapot chosen, its control points projected through a turned, zoomed view, and point 40
// held by a drag 30 pixels to the right, as during a drag in the window.
struct TeapotDrag {
  bench::BenchSystem b;
  app::System& s = *b.system;
  std::unique_ptr<procedural::BezierPatches> patches = std::make_unique<procedural::BezierPatches>();
  procedural::ScreenControlPoints screen;
  procedural::DraggedPoint dragged;
  TeapotDrag() {
    procedural::ConvertPatchIndexTables(*patches);
    procedural::ChoosePatchSet(*patches, 1, s.mesh, s.services, {});
    math::SinCosTable table;
    math::FillSinCosTable(table);
    math::Mat3 view_transform = math::EulerMatrix(table, 20, 45, 7);
    math::ScaleMat3(view_transform, 300.0f);
    render::TransformControlPoints(*patches, screen, view_transform, 800, 500);
    procedural::BezierDrag drag;
    procedural::StartControlPointDrag(*patches, drag, 40, {900, 600});
    drag.current = {930, 600};
    dragged = procedural::DraggedControlPoint(*patches, screen, drag);
  }
};

void BM_TeapotTessellationBaseline(benchmark::State& state) {
  TeapotDrag t;
  std::vector<math::Vec3> vertices(procedural::kPatchObjectCapacity);
  std::vector<mesh::Face> faces(procedural::kPatchObjectCapacity);
  for (auto _ : state) {
    const procedural::TessellationCounts c = procedural::TessellatePatchSet(*t.patches, t.dragged, vertices, faces);
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(vertices.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}
BENCHMARK(BM_TeapotTessellationBaseline)->Unit(benchmark::kMillisecond);

void BM_TeapotRebuild(benchmark::State& state) {
  TeapotDrag t;
  for (auto _ : state) {
    procedural::PatchRebuild(*t.patches, t.dragged, t.s.mesh, t.s.services, {});
    benchmark::DoNotOptimize(t.s.mesh.edge_count);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
  state.counters["vertices"] = t.s.mesh.vertex_count;
  state.counters["faces"] = t.s.mesh.face_count;
}
BENCHMARK(BM_TeapotRebuild)->Unit(benchmark::kMillisecond);

// The longest pipe: "Lp segs cn" 16, "Lp quality" 20 steps, B-spline, the start-up ring seen from
// the front at zoom 400 in a 1520 x 1050 view; radius 66 ("set ap tol" at its last state, 11).
struct LongestPipe {
  bench::BenchSystem b;
  app::System& s = *b.system;
  std::unique_ptr<procedural::LongPipe> pipe = std::make_unique<procedural::LongPipe>();
  std::unique_ptr<procedural::PipeProjection> projection = std::make_unique<procedural::PipeProjection>();
  static constexpr procedural::CurveBasis kBasis = procedural::CurveBasis::BSpline;
  static constexpr float kRadius = 6.0f * 11;
  LongestPipe() {
    procedural::MakePipeRing(*pipe, 3);
    procedural::SetPipeSteps(*pipe, 3);
    procedural::FitPipeControlPoints(*pipe);
    math::Mat3 view{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    math::ScaleMat3(view, 400.0f);
    procedural::ProjectPipe(*pipe, *projection, kBasis, view, {760, 525, 0}, -1, {});
  }
};

void BM_PipeSweepBaseline(benchmark::State& state) {
  LongestPipe p;
  for (auto _ : state) {
    procedural::SweepPipe(*p.pipe, *p.projection, p.kBasis, p.kRadius, p.s.mesh, p.s.memory);
    benchmark::DoNotOptimize(p.s.mesh.vertices.data());
  }
  state.counters["rings"] = procedural::PipeRingCount(*p.pipe, p.kBasis);
  state.counters["faces"] = p.s.mesh.face_count;
}
BENCHMARK(BM_PipeSweepBaseline)->Unit(benchmark::kMillisecond);

void BM_PipeCalc(benchmark::State& state) {
  LongestPipe p;
  for (auto _ : state) {
    procedural::SweepPipe(*p.pipe, *p.projection, p.kBasis, p.kRadius, p.s.mesh, p.s.memory);
    meshops::RefreshDerived(p.s.mesh, p.s.services, {}, meshops::RefreshMode::Full);
    benchmark::DoNotOptimize(p.s.mesh.edge_count);
  }
  state.counters["faces"] = p.s.mesh.face_count;
}
BENCHMARK(BM_PipeCalc)->Unit(benchmark::kMillisecond);

void BM_HeartBuild(benchmark::State& state) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  auto pipe = std::make_unique<procedural::LongPipe>();
  procedural::MakePipeRing(*pipe, 2);
  for (auto _ : state) {
    procedural::BuildHeartObject(s.mesh, s.memory, *pipe, s.rng);
    meshops::RefreshDerived(s.mesh, s.services, {}, meshops::RefreshMode::Full);
    benchmark::DoNotOptimize(s.mesh.edge_count);
  }
  state.counters["faces"] = s.mesh.face_count;
}
BENCHMARK(BM_HeartBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
