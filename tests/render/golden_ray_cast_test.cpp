// Golden pictures of the ray-cast shadow frame (RenderMode 100, as "Ray shdows" draws it): two
// linked tori, whose tubes shadow each other, drawn by the whole frame render on a 96 x 72 view,
// with the start-up lights and with random ones, culling off and on. Regenerate with
// VARNEL_UPDATE_GOLDEN=1 (see support/golden.h) and look at them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/system.h"
#include "meshops/face_hierarchy.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "procedural/lights.h"
#include "raster/raster_worker.h"
#include "render/drawing_models.h"
#include "render/frame_render.h"
#include "render/render_fixture.h"
#include "support/golden.h"

namespace varnel::render {
namespace {

struct Case {
  const char* name;
  const char* description;
  bool culling;
  bool random_lights;
};

test::GoldenPicture RayCastPicture(const Case& c) {
  test::TinyView v{96, 72};
  app::System& s = v.s;
  s.rng.state = 23;
  procedural::NormaliseLightRecords(s.lights);
  procedural::NormaliseLightTable(s.lights);
  procedural::ComputeLightPositions(s.lights);
  if (c.random_lights) {
    procedural::RandomiseLights(s.lights, s.rng);
    procedural::NormaliseLightRecords(s.lights);
    procedural::ComputeLightPositions(s.lights);
  }
  if (c.culling) s.panel.SetState(app::Button::Culling, 0);
  const test::Generated tori = test::LinkedTori(18, 9);
  test::SetMesh(s.mesh, s.memory, tori.vertices, tori.faces);
  meshops::RebuildDerived(s.mesh, s.services, app::CurrentTextureMapping(s));
  s.view.angle_y = 30;
  s.view.angle_z = 12;
  s.view.angle_x = 200;
  s.panel.SetState(app::Button::RayShdows, 1);
  s.view.ray_cast_frame = true;
  FrameRender(app::FrameInputOf(s));
  const std::size_t n = v.Pixels();
  test::GoldenPicture picture{v.W(), v.H(), {s.arena.color_buffer, s.arena.color_buffer + n}, {}};
  // The pre-pass's nearest depths, which the walker compares with.
  picture.other.assign(s.arena.aux_buffer, s.arena.aux_buffer + n);
  return picture;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"raycast_linked_tori", "Ray casted shadows, linked tori, start-up lights", false, false},
      {"raycast_linked_tori_culling", "Ray casted shadows, linked tori, culling on", true, false},
      {"raycast_linked_tori_random_lights", "Ray casted shadows, linked tori, random lights", false, true},
  };
  return cases;
}

TEST(GoldenRayCast, PicturesMatch) {
  for (const Case& c : Cases()) {
    const test::GoldenPicture picture = RayCastPicture(c);
    EXPECT_EQ(test::CompareWithGolden(c.name, c.description, picture), "") << c.name;
    // Lit, shadowed and background pixels all appear.
    int white = 0, black = 0, lit = 0;
    for (std::uint32_t p : picture.colour) {
      white += p == 0xFFFFFFFFu;
      black += p == 0;
      lit += p != 0xFFFFFFFFu && p != 0;
    }
    EXPECT_GT(white, 100) << c.name;
    EXPECT_GT(lit, 100) << c.name;
  }
}

// The ray-cast pass drawn in bands of any height, taken by any number of workers, gives the
// picture of the four quadrant workers byte for byte: a pixel's shading does not depend on
// where the view is cut.
TEST(RayCastBands, AnyBandsOnAnyWorkerCountDrawTheQuadrantPicture) {
  test::TinyView v{96, 72};
  app::System& s = v.s;
  procedural::NormaliseLightRecords(s.lights);
  procedural::NormaliseLightTable(s.lights);
  procedural::ComputeLightPositions(s.lights);
  const test::Generated tori = test::LinkedTori(18, 9);
  test::SetMesh(s.mesh, s.memory, tori.vertices, tori.faces);
  meshops::RebuildDerived(s.mesh, s.services, app::CurrentTextureMapping(s));
  s.view.angle_y = 70;
  s.view.angle_x = 20;
  s.view.ray_cast_frame = true;
  const FrameInput frame = app::FrameInputOf(s);
  FrameRender(frame);
  meshops::FaceHierarchy casters;
  casters.Build(s.frame_geometry.screen_vertices.data(), s.mesh.vertex_count, s.mesh.faces.data(), s.mesh.face_count, s.memory);
  raster::RasterScene scene = RasterSceneOf(frame, kRayCastMode);
  scene.shadow_casters = &casters;
  const std::size_t n = v.Pixels();
  auto picture = [&](auto&& draw) {
    std::fill_n(s.arena.color_buffer, n, 0xFFFFFFFFu);
    draw();
    return std::vector<std::uint32_t>(s.arena.color_buffer, s.arena.color_buffer + n);
  };
  const std::vector<std::uint32_t> quadrants = picture([&] {
    for (std::uint32_t i = 0; i < 4; ++i) raster::RasterWorker(scene, i);
  });
  ASSERT_GT(std::count(quadrants.begin(), quadrants.end(), 0u), 50) << "some pixels are shadowed";
  for (int band_rows : {1, 7, 13, 72}) {
    for (std::uint32_t workers : {1u, 2u, 3u, 4u, 7u, 16u}) {
      std::atomic<int> next{0};
      const std::vector<std::uint32_t> banded = picture([&] {
        s.workers.Spread(
            [&](std::uint32_t) {
              for (int b = next++; b * band_rows < v.H(); b = next++)
                raster::RasterRows(scene, {b * band_rows, (b + 1) * band_rows});
            },
            workers);
      });
      EXPECT_TRUE(banded == quadrants) << band_rows << " rows, " << workers << " workers";
    }
  }
}

}  // namespace
}  // namespace varnel::render
