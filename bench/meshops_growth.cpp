// The commands that multiply an object: "do triang." (Tessellate and its rebuild, the whole
// object; and the partial sequence of the facing side with its crack repair) and "make serie"
// (MakeSeries and its rebuild), on closed tori of 10^4, 10^5 and 10^6 faces. The baseline in the
// same run is RebuildDerived alone on a torus of the size the command makes (4F and 2F faces), the
// refresh every such command ends with; the split and the copy on their own are timed too.

#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/meshops/command_fixture.h"
#include "app/split_sequence.h"
#include "meshops/make_series.h"
#include "meshops/refresh.h"
#include "meshops/tessellate.h"

namespace {

using namespace varnel;

// A closed torus of about `faces` triangles, rows = 2 columns.
test::Generated TorusOf(std::int64_t faces) {
  const auto columns = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(faces) / 4.0));
  return test::Torus(static_cast<std::uint32_t>(faces / (2 * columns)), columns);
}

// A frame's view of the object: turned, zoomed, centred in a 1280 x 960 view.
math::Mat3 BenchView() { return test::TurnedView(30, 50, 10, 400.0f); }

// The object as a command finds it: refreshed, projected, its face normals turned.
void Prepare(test::CommandFixture& t, const test::Generated& o, const math::Mat3& view) {
  t.Set(o.vertices, o.faces);
  meshops::RefreshDerived(t.mesh, t.services, meshops::TextureMapping{}, meshops::RefreshMode::Full);
  t.Project(view, 640, 480);
  math::Mat3 rotation = view;
  math::ScaleMat3(rotation, 1.0f / 400.0f);
  t.rotated_face_normals.resize(t.mesh.face_count);
  math::TransformArray(rotation, t.mesh.face_normals.data(), t.rotated_face_normals.data(), t.mesh.face_count);
}

// Back to the prepared object after a split or a copy, which replace only Vertices and Faces and
// read nothing they write: the counts and the faces again, in the larger arrays they left.
void Undo(test::CommandFixture& t, std::uint32_t vertex_count, const std::vector<mesh::Face>& faces) {
  t.mesh.vertex_count = vertex_count;
  t.mesh.face_count = static_cast<std::uint32_t>(faces.size());
  std::copy(faces.begin(), faces.end(), t.mesh.faces.data());
}

meshops::TessellateOptions Options(const test::CommandFixture& t, const math::Mat3& view, bool positive_only) {
  meshops::TessellateOptions o;
  o.screen_vertices = t.screen;
  o.rotated_face_normals = t.rotated_face_normals;
  o.view_transform = view;
  o.view_centre_x = 640;
  o.view_centre_y = 480;
  o.positive_only = positive_only;
  return o;
}

void Report(benchmark::State& state, const test::CommandFixture& t, std::int64_t source_faces) {
  state.SetItemsProcessed(state.iterations() * source_faces);
  state.counters["faces_out"] = t.mesh.face_count;
  state.counters["vertices_out"] = t.mesh.vertex_count;
}

// RebuildDerived on a torus of `scale` times the argument's faces.
template <int kScale>
void BM_RebuildBaseline(benchmark::State& state) {
  const test::Generated o = TorusOf(kScale * state.range(0));
  test::CommandFixture t;
  for (auto _ : state) {
    state.PauseTiming();
    t.Set(o.vertices, o.faces);
    state.ResumeTiming();
    meshops::RebuildDerived(t.mesh, t.services, meshops::TextureMapping{});
  }
  Report(state, t, state.range(0));
}
BENCHMARK(BM_RebuildBaseline<4>)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildBaseline<2>)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Times command(t, view) on the prepared torus of the argument's faces. Between runs the object
// comes back by Undo when the command only replaces Vertices and Faces (light_undo), otherwise by
// Prepare.
template <class Command>
void TimeOnTorus(benchmark::State& state, bool light_undo, Command&& command) {
  const test::Generated o = TorusOf(state.range(0));
  const math::Mat3 view = BenchView();
  test::CommandFixture t;
  Prepare(t, o, view);
  const std::uint32_t v = t.mesh.vertex_count;
  const std::vector<mesh::Face> faces = test::FacesOf(t.mesh);
  for (auto _ : state) {
    state.PauseTiming();
    if (light_undo) {
      Undo(t, v, faces);
    } else {
      Prepare(t, o, view);
    }
    state.ResumeTiming();
    command(t, view);
  }
  Report(state, t, state.range(0));
}

void BM_TessellateOnly(benchmark::State& state) {
  TimeOnTorus(state, true, [](test::CommandFixture& t, const math::Mat3& view) {
    meshops::Tessellate(t.mesh, t.services, Options(t, view, false));
  });
}
BENCHMARK(BM_TessellateOnly)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// "do triang." with "Whol" and "whol": the split and RebuildDerived; or with "posi": the split of
// the facing half and the partial sequence (two refreshes and the crack repair).
template <bool kPositiveOnly>
void BM_DoTriang(benchmark::State& state) {
  TimeOnTorus(state, false, [](test::CommandFixture& t, const math::Mat3& view) {
    app::RunSplitSequence(t.mesh, t.services, Options(t, view, kPositiveOnly), meshops::TextureMapping{});
  });
}
BENCHMARK(BM_DoTriang<false>)->Name("BM_DoTriangWhole")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoTriang<true>)->Name("BM_DoTriangFacingSide")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// "make serie": the copy alone, or the copy and RebuildDerived.
template <bool kWithRebuild>
void BM_MakeSerie(benchmark::State& state) {
  TimeOnTorus(state, !kWithRebuild, [](test::CommandFixture& t, const math::Mat3&) {
    meshops::MakeSeries(t.mesh, t.services, t.screen, meshops::SeriesSpacing(1, 400.0f));
    if (kWithRebuild) meshops::RebuildDerived(t.mesh, t.services, meshops::TextureMapping{});
  });
}
BENCHMARK(BM_MakeSerie<false>)->Name("BM_MakeSeriesOnly")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeSerie<true>)->Name("BM_MakeSerie")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
