// The models lit per pixel and fur in the whole frame: the four workers give the bytes the same
// routines give one after the other on one thread, and the per-pixel models shade back faces too,
// so "culling" changes none of their pictures.

#include <gtest/gtest.h>

#include <vector>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/system.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "pixel/fur.h"
#include "procedural/lights.h"
#include "render/frame_render.h"
#include "render/render_fixture.h"

namespace varnel::render {
namespace {

using app::Button;

// A small torus turned a little, the start-up lights and stripe texture, the fur layers.
struct PixelModelScene {
  explicit PixelModelScene(int mode) {
    app::System& s = v.s;
    procedural::NormaliseLightTable(s.lights);
    procedural::MakeStripeTexture(s.images);
    s.fur_layers = s.memory.Obtain<std::uint8_t>(app::kFurLayersBytes);
    pixel::MakeFurLayers({s.fur_layers.data(), s.fur_layers.bytes()}, s.rng);
    test::Generated torus = test::Torus(12, 16);
    for (mesh::Face& f : torus.faces) std::swap(f.v[1], f.v[2]);
    test::SetMesh(s.mesh, s.memory, torus.vertices, torus.faces);
    meshops::RebuildDerived(s.mesh, s.services, app::CurrentTextureMapping(s));
    s.view.angle_y = 30;
    s.view.angle_x = 40;
    v.Mode(mode);
  }

  // The planes a frame writes: picture, depth (four layers in mode 19), AuxBuffer, LayerCounts.
  std::vector<std::uint32_t> Planes() const {
    const std::size_t n = v.Pixels();
    const app::RenderArena& a = v.s.arena;
    std::vector<std::uint32_t> out(a.color_buffer, a.color_buffer + n);
    out.insert(out.end(), a.depth_buffer, a.depth_buffer + 4 * n);
    out.insert(out.end(), a.aux_buffer, a.aux_buffer + n);
    out.insert(out.end(), a.layer_counts, a.layer_counts + n);
    return out;
  }

  void Draw() { FrameRender(app::FrameInputOf(v.s)); }
  // The frame from inside a worker: every fan-out it makes runs its four routines one after the
  // other on that thread.
  void DrawInline() {
    v.s.workers.FanOut(
        [&](std::uint32_t i) {
          if (i == 0) Draw();
        },
        0);
  }

  test::TinyView v{96, 72};
};

TEST(PixelModels, InlineAndFourThreadRunsGiveTheSameBytes) {
  for (int mode = 15; mode <= 21; ++mode) {
    PixelModelScene threaded(mode), inline_run(mode);
    threaded.Draw();
    inline_run.DrawInline();
    EXPECT_TRUE(threaded.Planes() == inline_run.Planes()) << "mode " << mode;
    std::size_t lit = 0;
    const std::uint32_t background = mode == 21 ? 0xFFFFFFFFu : 0u;
    for (std::size_t p = 0; p < threaded.v.Pixels(); ++p) lit += threaded.v.s.arena.color_buffer[p] != background;
    EXPECT_GT(lit, threaded.v.Pixels() / 8) << "mode " << mode << " drew little";
  }
}

TEST(PixelModels, PerPixelModelsShadeBackFacesSoCullingChangesNothing) {
  for (int mode = 15; mode <= 20; ++mode) {
    PixelModelScene off(mode), on(mode);
    on.v.s.panel.SetState(Button::Culling, 0);
    off.Draw();
    on.Draw();
    EXPECT_TRUE(off.Planes() == on.Planes()) << "mode " << mode;
  }
}

}  // namespace
}  // namespace varnel::render
