// The binned passes draw what the rows' own regions draw, byte for byte: random objects (soups
// of triangles of every size, some reaching far off the view, with the edge list, normals and
// texture coordinates their refresh makes, and a deleted face) in random views, every binned
// model, with culling on and off, on 1, 2, 3, 4, 7 and 16 workers.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/system.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "render/binned_frame.h"
#include "render/drawing_models.h"
#include "render/frame_render.h"
#include "render/render_fixture.h"

namespace varnel::render {
namespace {

using app::Button;

constexpr std::uint32_t kWorkerCounts[] = {1, 2, 3, 4, 7, 16};

// `faces` random triangles over random vertices.
test::Generated RandomObject(std::uint32_t seed, std::uint32_t faces) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> at(-1.0f, 1.0f);
  test::Generated soup;
  for (std::uint32_t i = 0; i < faces * 3 / 2 + 3; ++i) soup.vertices.push_back({at(rng), at(rng), at(rng)});
  std::uniform_int_distribution<std::uint32_t> pick(0, static_cast<std::uint32_t>(soup.vertices.size()) - 1);
  for (std::uint32_t f = 0; f < faces; ++f) soup.faces.push_back({{pick(rng), pick(rng), pick(rng)}});
  return soup;
}

// The start-up's lights and images, and the object with its derived data (fitted to -1 .. 1, which
// the view shows in y at zoom 1), zoomed by `zoom`, with a deleted face and a vertex far off the
// view (saturated when packed), seen from random angles.
struct BinnedScene {
  BinnedScene(std::uint32_t seed, int width, int height, const test::Generated& object, float zoom = 1.0f)
      : v(width, height) {
    app::System& s = v.s;
    s.rng.state = static_cast<std::uint16_t>(seed);
    test::MakeLightsAndImages(s);
    test::SetMesh(s.mesh, s.memory, object.vertices, object.faces);
    meshops::RebuildDerived(s.mesh, s.services, app::CurrentTextureMapping(s));
    s.mesh.faces[s.mesh.face_count / 2].v[0] = 0xFFFFFFFFu;  // deleted, not yet compacted
    s.mesh.vertices[s.mesh.faces[0].v[0]] = {40000.0f / static_cast<float>(height), -0.2f, 0.1f};
    s.view.zoom_factor *= zoom;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::uint32_t> angle(0, 255);
    s.view.angle_x = angle(rng);
    s.view.angle_y = angle(rng);
    s.view.angle_z = angle(rng);
    s.panel.SetState(Button::MotBlur, 1);
  }

  // Every plane a frame writes after one frame of the model: picture, depth (four layers in
  // the weighted model), AuxBuffer, LayerCounts and PickBuffer.
  std::vector<std::uint32_t> Draw(int mode, bool regions, std::uint32_t workers) {
    app::System& s = v.s;
    const std::size_t n = v.Pixels();
    v.Mode(mode);
    s.workers.SetThreadCap(workers);
    for (std::size_t p = 0; p < n; ++p) s.arena.color_buffer[p] = static_cast<std::uint32_t>(p * 2654435761u);
    std::fill_n(s.arena.depth_buffer, 4 * n, 0x5A5A5A5Au);
    std::fill_n(s.arena.aux_buffer, n, 0x3C3C3C3Cu);
    std::fill_n(s.arena.layer_counts, n, std::uint8_t{0x77});
    std::fill_n(s.arena.pick_buffer, n, 0x12345678u);
    FrameInput frame = app::FrameInputOf(s);
    frame.options.region_workers = regions;
    FrameRender(frame);
    std::vector<std::uint32_t> out(s.arena.color_buffer, s.arena.color_buffer + n);
    out.insert(out.end(), s.arena.depth_buffer, s.arena.depth_buffer + 4 * n);
    out.insert(out.end(), s.arena.aux_buffer, s.arena.aux_buffer + n);
    out.insert(out.end(), s.arena.layer_counts, s.arena.layer_counts + n);
    out.insert(out.end(), s.arena.pick_buffer, s.arena.pick_buffer + n);
    return out;
  }

  // Pixels of the picture that are not the model's background.
  std::size_t Drawn(int mode) const {
    std::size_t drawn = 0;
    const std::uint32_t background = RowOf(mode).picture_clear;
    for (std::size_t p = 0; p < v.Pixels(); ++p) drawn += v.s.arena.color_buffer[p] != background;
    return drawn;
  }

  test::TinyView v;
};

std::vector<int> BinnedModels(bool sse42) {
  std::vector<int> models;
  for (int mode = 0; mode < DrawingModelStates(sse42); ++mode)
    if (RowOf(mode).dispatch == RasterDispatch::Binned) models.push_back(mode);
  return models;
}

// The frame of each binned model against the regions' frame (the worker count of their rows),
// on every worker count, for the scene's culling.
void ExpectBinnedAsRegions(BinnedScene& scene, const std::string& what) {
  for (const int mode : BinnedModels(scene.v.s.has_sse42)) {
    scene.v.s.workers.SetThreadCap(std::nullopt);
    const std::vector<std::uint32_t> regions = scene.Draw(mode, true, 4);
    // The background (and for the shadowed texture, the texture) alone would pass too: the object
    // must have drawn a good part of the view.
    EXPECT_GT(scene.Drawn(mode), scene.v.Pixels() / 50) << what << " mode " << mode;
    for (const std::uint32_t workers : kWorkerCounts)
      EXPECT_TRUE(scene.Draw(mode, false, workers) == regions) << what << " mode " << mode << ", " << workers << " workers";
  }
}

TEST(BinnedFrame, EveryBinnedModelDrawsTheRegionsPictureOnAnyWorkers) {
  struct Case {
    std::uint32_t seed;
    int width, height;
    std::uint32_t faces;
    float zoom;  // 1 about fills the view's height, more reaches past it
    bool culling;
  };
  const Case cases[] = {
      {1, 200, 148, 300, 1.0f, false},
      {2, 200, 148, 300, 1.6f, true},
      {3, 96, 72, 120, 0.9f, false},
      {4, 320, 240, 60, 2.5f, true},  // large faces, most reaching many bands and past the view
  };
  for (const Case& c : cases) {
    BinnedScene scene(c.seed, c.width, c.height, RandomObject(c.seed, c.faces), c.zoom);
    scene.v.s.panel.SetOn(Button::Culling, c.culling);
    ExpectBinnedAsRegions(scene, "seed " + std::to_string(c.seed));
  }
}

// Motion blur keeps and fades the picture instead of clearing it; the bands must not clear it.
TEST(BinnedFrame, MotionBlurKeepsThePictureAsTheRegionsDo) {
  BinnedScene scene(5, 160, 120, RandomObject(5, 200));
  scene.v.s.panel.SetState(Button::MotBlur, 0);
  ExpectBinnedAsRegions(scene, "motion blur");
}

// Tall slivers, each reaching every band: the bins would hold many entries per face, and give
// way to one list of every face, which each band walks whole.
TEST(BinnedFrame, FacesReachingEveryBandDrawAsTheRegionsDo) {
  test::Generated slivers;
  for (std::uint32_t f = 0; f < 3000; ++f) {
    const float x = -0.4f + 0.8f * static_cast<float>(f % 97) / 97.0f;
    const float z = static_cast<float>(f % 13) * 0.05f - 0.3f;
    slivers.vertices.push_back({x, -1.1f, z});
    slivers.vertices.push_back({x + 0.01f, 1.1f, z + 0.1f});
    slivers.vertices.push_back({x + 0.03f, 0.2f, z - 0.1f});
    slivers.faces.push_back({{3 * f, 3 * f + 1, 3 * f + 2}});
  }
  BinnedScene scene(6, 160, 480, slivers);
  scene.v.s.view.angle_x = scene.v.s.view.angle_y = scene.v.s.view.angle_z = 0;
  for (const int mode : {1, 5, 15}) {
    scene.v.s.workers.SetThreadCap(std::nullopt);
    const std::vector<std::uint32_t> regions = scene.Draw(mode, true, 4);
    EXPECT_GT(scene.Drawn(mode), scene.v.Pixels() / 10) << mode;
    for (const std::uint32_t workers : {1u, 3u, 16u})
      EXPECT_TRUE(scene.Draw(mode, false, workers) == regions) << "mode " << mode << ", " << workers << " workers";
  }
}

// An object large enough for the front end to cut it into more pieces than workers: the pieces
// together set up every vertex record and keep every band's faces in submission order. Each
// frame compared follows the regions' frame of another view, so that a record no piece sets up
// is not left right in the scratch by the frame before.
TEST(BinnedFrame, ObjectsInMorePiecesThanWorkersDrawAsTheRegionsDo) {
  const test::Generated tori = test::LinkedTori(100, 50);
  const auto faces = static_cast<std::uint32_t>(tori.faces.size());
  BinnedScene scene(7, 200, 148, tori, 0.9f);
  ViewState& view = scene.v.s.view;
  const std::uint32_t angle = view.angle_y;
  for (const int mode : {1, 2, 5, 10, 15, 19}) {
    scene.v.s.workers.SetThreadCap(std::nullopt);
    const std::vector<std::uint32_t> regions = scene.Draw(mode, true, 4);
    EXPECT_GT(scene.Drawn(mode), scene.v.Pixels() / 20) << mode;
    for (const std::uint32_t workers : {1u, 2u, 3u}) {
      ASSERT_GT(FrontEndPieces(faces, workers), workers);
      view.angle_y = (angle + 64) % 256;
      scene.Draw(mode, true, 4);
      view.angle_y = angle;
      EXPECT_TRUE(scene.Draw(mode, false, workers) == regions) << "mode " << mode << ", " << workers << " workers";
    }
  }
}

TEST(BinnedFrame, FrontEndPiecesFourPerWorkerOfAtLeast4096Items) {
  struct Case {
    std::uint32_t count, workers, pieces;
  };
  const Case cases[] = {{43056, 15, 15}, {2097152, 15, 60}, {20000, 1, 4}, {20000, 3, 4}, {100, 2, 2}, {0, 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(FrontEndPieces(c.count, c.workers), c.pieces) << c.count << " " << c.workers;
}

TEST(BinnedFrame, BandsOfAtLeastSixteenRowsFourPerWorker) {
  struct Case {
    int height;
    std::uint32_t workers;
    int rows, count;
  };
  const Case cases[] = {{1008, 15, 17, 60}, {1008, 2, 126, 8}, {1008, 16, 16, 63}, {72, 4, 16, 5}, {60, 1, 16, 4}};
  for (const Case& c : cases) {
    const raster::BandGrid grid = BandsFor(c.height, c.workers);
    EXPECT_EQ(grid.rows, c.rows) << c.height << " " << c.workers;
    EXPECT_EQ(grid.Count(), c.count) << c.height << " " << c.workers;
  }
}

}  // namespace
}  // namespace varnel::render
