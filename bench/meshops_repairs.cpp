// The mesh report and the repairs on a closed torus of 10^6 faces, each on one worker and on
// every processor, beside the baseline of the same run: BuildEdgeList, the refresh's own edge
// pass over the same faces. Fill holes runs on the torus with 1000 quads (4-edge holes) cut out.
// Decimate runs beside meshoptimizer's simplifier (when installed) to the same count.
// bench/meshlab_anchor.py times MeshLab's filters on the same objects, which
// `meshops_repairs --write-ply DIR` writes as binary PLY (torus.ply, holed_torus.ply,
// flipped_torus.ply) instead of running the benchmarks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifdef VARNEL_HAVE_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

#include "mesh/ply_writer.h"
#include "meshops/edge_list.h"
#include "meshops/mesh_report.h"
#include "meshops/repairs.h"
#include "meshops_objects.h"

namespace {

using namespace varnel;

constexpr std::uint32_t kFaces = 1000000;

// The torus with `holes` of its quads (both faces) removed: one in each of `holes` rows of quads,
// 37 columns on from the last one, so that no two holes touch.
bench::Object HoledTorus(std::uint32_t holes) {
  bench::Object o = bench::Torus(kFaces);
  const auto columns = static_cast<std::uint32_t>(std::sqrt(kFaces / 4.0));
  const std::size_t rows = o.faces.size() / 2 / columns;
  std::vector<std::uint8_t> cut(o.faces.size() / 2);
  for (std::uint32_t k = 0; k < holes; ++k) cut[(k * rows / holes) * columns + (37u * k) % columns] = 1;
  std::vector<mesh::Face> kept;
  for (std::size_t q = 0; q < cut.size(); ++q)
    if (!cut[q]) {
      kept.push_back(o.faces[2 * q]);
      kept.push_back(o.faces[2 * q + 1]);
    }
  o.faces = std::move(kept);
  return o;
}

std::uint32_t Workers(const benchmark::State& state) {
  return state.range(0) == 0 ? std::max(1u, std::thread::hardware_concurrency()) : static_cast<std::uint32_t>(state.range(0));
}

// Runs op on a fresh copy of the object each iteration (the copy untimed).
template <class Op>
void Run(benchmark::State& state, const bench::Object& o, Op&& op) {
  bench::BenchSystem b;
  app::System& s = *b.system;
  bench::Load(s.mesh, s.memory, o);
  for (auto _ : state) {
    state.PauseTiming();
    // A command that shrank the faces left a smaller block than the object needs.
    if (s.mesh.faces.holds(o.faces.size()))
      bench::Restore(s.mesh, o);
    else
      bench::Load(s.mesh, s.memory, o);
    state.ResumeTiming();
    op(s);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * o.faces.size()));
}

const bench::Object& Torus() {
  static const bench::Object o = bench::Torus(kFaces);
  return o;
}

void BM_EdgeListBaseline(benchmark::State& state) {
  Run(state, Torus(), [](app::System& s) { benchmark::DoNotOptimize(meshops::BuildEdgeList(s.mesh, s.services)); });
}
BENCHMARK(BM_EdgeListBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeshReport(benchmark::State& state) {
  const std::uint32_t w = Workers(state);
  Run(state, Torus(), [w](app::System& s) { benchmark::DoNotOptimize(meshops::MeasureMesh(s.mesh, s.services, w)); });
}
BENCHMARK(BM_MeshReport)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillHoles(benchmark::State& state) {
  static const bench::Object holed = HoledTorus(1000);
  const std::uint32_t w = Workers(state);
  std::uint32_t filled = 0, loops = 0;
  Run(state, holed, [&](app::System& s) {
    const meshops::HoleFillPlan plan = meshops::PlanHoleFill(s.mesh, s.services, w, 8);
    meshops::ApplyHoleFill(s.mesh, s.services, plan);
    filled = plan.filled;
    loops = plan.loops;
  });
  state.counters["loops"] = loops;
  state.counters["filled"] = filled;
}
BENCHMARK(BM_FillHoles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Decimate(benchmark::State& state) {
  std::uint32_t after = 0;
  const std::uint32_t w = Workers(state);
  Run(state, Torus(), [&](app::System& s) { after = meshops::Decimate(s.mesh, s.services, w, 0.1).faces_after; });
  state.counters["faces_after"] = after;
}
BENCHMARK(BM_Decimate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef VARNEL_HAVE_MESHOPTIMIZER
// The peer: meshoptimizer's simplifier to the same count, its border locked, on one thread.
void BM_MeshoptimizerSimplify(benchmark::State& state) {
  const bench::Object& o = Torus();
  std::vector<unsigned int> destination(3 * o.faces.size());
  std::size_t kept = 0;
  for (auto _ : state) {
    float error = 0;
    kept = meshopt_simplify(destination.data(), reinterpret_cast<const unsigned int*>(o.faces.data()),
                            3 * o.faces.size(), &o.vertices.data()->x, o.vertices.size(), sizeof(math::Vec3),
                            3 * (o.faces.size() / 10), 1.0f, meshopt_SimplifyLockBorder, &error);
    benchmark::DoNotOptimize(destination.data());
  }
  state.counters["faces_after"] = static_cast<double>(kept / 3);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * o.faces.size()));
}
BENCHMARK(BM_MeshoptimizerSimplify)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_Smooth20(benchmark::State& state) {
  const std::uint32_t w = Workers(state);
  Run(state, Torus(), [w](app::System& s) { meshops::TaubinSmooth(s.mesh, s.services, w, 20); });
}
BENCHMARK(BM_Smooth20)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The torus with every other face turned round, so that half of them are flipped back.
bench::Object FlippedTorus() {
  bench::Object o = bench::Torus(kFaces);
  for (std::size_t f = 0; f < o.faces.size(); f += 2) std::swap(o.faces[f][1], o.faces[f][2]);
  return o;
}

void BM_OrientTop(benchmark::State& state) {
  static const bench::Object flipped = FlippedTorus();
  const std::uint32_t w = Workers(state);
  Run(state, flipped, [w](app::System& s) { benchmark::DoNotOptimize(meshops::OrientByTopology(s.mesh, s.services, w)); });
}
BENCHMARK(BM_OrientTop)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoveDuplicateFaces(benchmark::State& state) {
  const std::uint32_t w = Workers(state);
  Run(state, Torus(), [w](app::System& s) { benchmark::DoNotOptimize(meshops::DuplicateFaces(s.mesh, s.services, w, true)); });
}
BENCHMARK(BM_RemoveDuplicateFaces)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

bool WritePly(const std::string& path, const bench::Object& o) {
  platform::Memory memory;
  const platform::FileImage image = mesh::PlyBinaryImage(o.vertices, o.faces, memory);
  return image.size != 0 && platform::WriteWholeFile(path, image.view());
}

bool WriteObjects(const std::string& directory) {
  return WritePly(directory + "/torus.ply", Torus()) && WritePly(directory + "/holed_torus.ply", HoledTorus(1000)) &&
         WritePly(directory + "/flipped_torus.ply", FlippedTorus());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-ply") == 0) {
    if (WriteObjects(argv[2])) return 0;
    std::fprintf(stderr, "meshops_repairs: cannot write the objects into %s\n", argv[2]);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
