// The ray-cast shadow picture ("Ray shdows" on: one FrameRender at RenderMode 100) at the view of a
// 1920 x 1080 screen (1520 x 1008) on the self-intersecting object of 42 924 faces (two linked
// tori) and on the built-in heart (43 070 faces), and, for the ratio, its raster pass alone through the FaceHierarchy
// and through the plain loop over every face (the baseline) on a smaller object of 1 152 faces that the plain loop can
// finish; the two passes give the same picture (the counters show the pixels that differ).
//
//   pixel_ray_shadows [benchmark flags]
//
// Counters: lit (pixels with a colour), shadowed (black pixels), differing (pixels where the
// hierarchy's picture and the plain loop's differ: 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../tests/meshops/mesh_builders.h"
#include "app/frame_cycle.h"
#include "app/panel_font.h"
#include "app/startup.h"
#include "app/system.h"
#include "math/vector_ops.h"
#include "mesh/mesh_arrays.h"
#include "meshops/face_hierarchy.h"
#include "meshops/refresh.h"
#include "platform/headless_platform.h"
#include "procedural/builtin_objects.h"
#include "procedural/lights.h"
#include "render/drawing_models.h"
#include "render/frame_render.h"

namespace {

using namespace varnel;

struct RayBench {
  platform::HeadlessPlatform platform{app::kPanelFont, {1920, 1080}};
  std::unique_ptr<app::System> system = app::MakeSystem(platform);

  // The object given, or (none) the built-in heart as "cur object" builds it.
  explicit RayBench(const test::Generated* object) {
    app::System& s = *system;
    app::ApplyLayoutRule(s.layout, 1920, 1080);
    app::ReserveRenderArena(s.arena, s.memory, std::size_t{s.layout.view_width} * s.layout.view_height);
    math::FillSinCosTable(s.sin_cos);
    s.view.zoom_factor = static_cast<float>(s.layout.view_height / 2);
    procedural::NormaliseLightRecords(s.lights);
    procedural::NormaliseLightTable(s.lights);
    procedural::ComputeLightPositions(s.lights);
    if (object) {
      test::SetMesh(s.mesh, s.memory, object->vertices, object->faces);
    } else {
      s.rng.state = 1;
      procedural::BuildHeartObject(s.mesh, s.memory, s.pipe, s.rng);
    }
    meshops::RefreshDerived(s.mesh, s.services, {}, meshops::RefreshMode::Full);
    s.view.angle_y = 40;
    s.view.angle_x = 20;
    s.view.ray_cast_frame = true;
  }

  void Frame() { render::FrameRender(app::FrameInputOf(*system)); }

  // The raster pass of the ray-cast frame again, on the planes and positions of the last frame.
  void RasterPass(const meshops::FaceHierarchy* casters) {
    app::System& s = *system;
    const render::FrameInput frame = app::FrameInputOf(s);
    std::fill_n(s.arena.color_buffer, frame.planes.Size(), 0xFFFFFFFFu);
    raster::RasterScene scene = render::RasterSceneOf(frame, render::kRayCastMode);
    scene.shadow_casters = casters;
    s.workers.FanOut([&scene](std::uint32_t i) { raster::RasterWorker(scene, i); }, 0);
  }

  std::vector<std::uint32_t> Picture() const {
    const app::System& s = *system;
    return {s.arena.color_buffer, s.arena.color_buffer + std::size_t{s.layout.view_width} * s.layout.view_height};
  }
};

void Count(benchmark::State& state, const std::vector<std::uint32_t>& picture) {
  std::size_t lit = 0, shadowed = 0;
  for (std::uint32_t c : picture) {
    lit += c != 0xFFFFFFFFu && c != 0;
    shadowed += c == 0;
  }
  state.counters["lit"] = static_cast<double>(lit);
  state.counters["shadowed"] = static_cast<double>(shadowed);
}

void RayCastFrame(benchmark::State& state) {
  const test::Generated tori = test::LinkedTori(147, 73);
  RayBench b(state.range(0) == 0 ? &tori : nullptr);
  for (auto _ : state) b.Frame();
  Count(state, b.Picture());
  state.counters["faces"] = b.system->mesh.face_count;
}
// Arg 0: the linked tori (42 924 faces); 1: the heart (43 070 faces).
BENCHMARK(RayCastFrame)->Name("RayCastFrame/hierarchy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

template <bool kHierarchy>
void RayCastPass(benchmark::State& state) {
  const test::Generated tori = test::LinkedTori(24, 12);
  RayBench b(&tori);
  b.Frame();
  const mesh::MeshStore& m = b.system->mesh;
  meshops::FaceHierarchy h;
  h.Build(b.system->frame_geometry.screen_vertices.data(), m.vertex_count, m.faces.data(), m.face_count,
          b.system->memory);
  b.RasterPass(&h);
  const std::vector<std::uint32_t> reference = b.Picture();
  for (auto _ : state) b.RasterPass(kHierarchy ? &h : nullptr);
  const std::vector<std::uint32_t> picture = b.Picture();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) differing += picture[i] != reference[i];
  Count(state, picture);
  state.counters["differing"] = static_cast<double>(differing);
  state.counters["faces"] = m.face_count;
}
BENCHMARK(RayCastPass<true>)->Name("RayCastPass/hierarchy/1152_faces")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RayCastPass<false>)
    ->Name("RayCastPass/all_faces/1152_faces")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
