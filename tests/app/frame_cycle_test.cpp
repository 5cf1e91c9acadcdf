// The frame cycle: the drawing models' names, the rotation step and the presentation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/system.h"
#include "math/vector_ops.h"
#include "pixel/fur.h"
#include "pixel/fur_span.h"
#include "platform/cpu.h"
#include "procedural/lights.h"
#include "render/frame_render.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

TEST(DrawingModelNames, ThirtySixCharactersEach) {
  // A name for every state of "dr. model" and one for the ray-cast picture.
  EXPECT_EQ(kDrawingModelNames.size(), static_cast<std::size_t>(render::kDrawingModelCount) + 1);
  EXPECT_EQ(DrawingModelName(0), "Shadow + spot light                 ");
  EXPECT_EQ(DrawingModelName(13), "Simple line without z coord. interp.");  // exactly 36 characters
  EXPECT_EQ(DrawingModelName(21).substr(0, 14), "Fur rendering ");
  EXPECT_EQ(DrawingModelName(100), "Ray casted shadows                  ");
  std::vector<int> modes(render::kDrawingModelCount);
  std::iota(modes.begin(), modes.end(), 0);
  modes.push_back(render::kRayCastMode);
  for (const int mode : modes) {
    const std::string_view name = DrawingModelName(mode);
    EXPECT_EQ(name.size(), 36u);
    EXPECT_NE(name[0], ' ') << mode;
  }
}

TEST(AdvanceObjectAngles, RotaryRunStopEditMeshAndCustom) {
  test::HeadlessSystem h;
  System& s = *h.system;
  s.panel.SetState(Button::RunStop, 1);
  for (int i = 0; i < 256; ++i) AdvanceObjectAngles(s);
  EXPECT_EQ(s.view.angle_y, 0u);  // a full turn brings the angle back
  AdvanceObjectAngles(s);
  EXPECT_EQ(s.view.angle_y, 1u);
  s.panel.SetState(Button::Rotary, 2);  // "x"
  AdvanceObjectAngles(s);
  EXPECT_EQ(s.view.angle_x, 1u);
  EXPECT_EQ(s.view.angle_y, 1u);
  s.panel.SetState(Button::EditMesh, 1);  // editing stops the turn
  AdvanceObjectAngles(s);
  EXPECT_EQ(s.view.angle_x, 1u);
  s.panel.SetState(Button::EditMesh, 0);
  s.panel.SetState(Button::RunStop, 0);  // "stop"
  AdvanceObjectAngles(s);
  EXPECT_EQ(s.view.angle_x, 1u);
  // "cust": the y and z angles follow the drag, even without "run"; a 300-pixel drag is 44.
  s.panel.SetState(Button::Rotary, 3);
  s.view.drag_delta = {300, -10};
  AdvanceObjectAngles(s);
  EXPECT_EQ(s.view.angle_z, 44u);
  EXPECT_EQ(s.view.angle_y, 246u);
  EXPECT_EQ(s.view.angle_x, 1u);
}

TEST(RunFrame, PresentsViewPanelAndNameAndClearsThePickBuffer) {
  test::HeadlessSystem h(1024, 768);
  System& s = *h.system;
  const std::string object = test::WriteTempFile("frame_cycle/one.asc", test::kTriangleAsc);
  StartUp(s, {std::uint16_t{1}, object});
  const std::size_t n = std::size_t{s.layout.view_width} * s.layout.view_height;
  s.arena.pick_buffer[n - 1] = 5;
  s.panel.SetState(Button::MotBlur, 0);  // "on": the picture is kept...
  s.arena.color_buffer[0] = 0x00112233;
  RunFrame(s);
  EXPECT_EQ(s.arena.pick_buffer[n - 1], 0xFFFFFFFFu);  // ...but the PickBuffer is still cleared
  const platform::ClientSurface& surface = s.platform.Surface();
  EXPECT_EQ(surface.At(0, 30), s.arena.color_buffer[0]);  // the view at (0, 30)
  EXPECT_EQ(surface.At(s.layout.view_width + 2, 2), 0x0000FF00u);  // "rotary"'s outline at (VW + 2, 2)
  EXPECT_EQ(surface.At(10, 10), 0x00FFFFFFu);  // the name's paper from (10, 10) on
  EXPECT_EQ(surface.At(9, 10), 0x00000014u);   // the top band left of it
  int ink = 0;
  for (int y = 10; y < 26; ++y)
    for (int x = 10; x < 10 + 36 * 8; ++x) ink += surface.At(x, y) == 0;
  EXPECT_GT(ink, 50);
}

// The PickBuffer is cleared whoever clears the other planes (the raster bands, the pre-pass bands,
// the frame itself, or the frame cycle before the long-pipe editor) when something may have drawn
// into it since its last clear.
TEST(RunFrame, ClearsTheWholePickBufferWhoeverOwnsTheClears) {
  test::HeadlessSystem h(1024, 768);
  System& s = *h.system;
  StartUp(s, {std::uint16_t{1}, test::WriteTempFile("frame_cycle/pick.asc", test::kTriangleAsc)});
  const std::size_t n = std::size_t{s.layout.view_width} * s.layout.view_height;
  struct Case {
    const char* name;
    int model;
    bool pipe_editor;
  };
  const Case cases[] = {{"flat, raster bands", 1, false},  {"texture, raster bands", 5, false},
                        {"shaded line", 9, false},         {"nodes, the frame", 14, false},
                        {"Phong, pre-pass bands", 15, false}, {"fur", 21, false},
                        {"the long-pipe editor", 1, true}};
  for (const Case& c : cases) {
    s.panel.SetState(Button::DrModel, static_cast<std::uint8_t>(c.model));
    SetOption(s.panel, c.pipe_editor ? LongPipeMode::Edit : LongPipeMode::Off);
    // Values no frame writes (the editor's handles write their numbers, nothing else draws picks).
    for (std::size_t p = 0; p < n; ++p) s.arena.pick_buffer[p] = 0x80000000u | static_cast<std::uint32_t>(p);
    s.arena.pick_clear_width = 0;  // as a frame that drew identifiers leaves it
    RunFrame(s);
    std::size_t stale = 0, cleared = 0;
    for (std::size_t p = 0; p < n; ++p) {
      stale += s.arena.pick_buffer[p] == (0x80000000u | static_cast<std::uint32_t>(p));
      cleared += s.arena.pick_buffer[p] == kNothingPicked;
    }
    EXPECT_EQ(stale, 0u) << c.name;
    EXPECT_GT(cleared, n - 1000) << c.name;
  }
}

// Identifiers drawn by the edit markers or an overlay are gone after the next frame without them;
// a frame after one that drew none spares the fill; a new view size clears again.
TEST(RunFrame, ClearsThePickBufferAfterFramesThatDrewIdentifiers) {
  test::HeadlessSystem h(1024, 768);
  System& s = *h.system;
  StartUp(s, {std::uint16_t{1}, test::WriteTempFile("frame_cycle/picks.asc", test::kUnitSquareAsc)});
  s.panel.SetState(Button::DrModel, 1);
  SetOption(s.panel, Turning::Stopped);
  s.view.zoom_factor *= 0.8f;  // the square's corners inside the view
  s.view.angle_x = 40;         // and its face normal not end-on
  auto identifiers = [&] {
    const std::size_t n = std::size_t{s.layout.view_width} * s.layout.view_height;
    return static_cast<std::size_t>(n - std::count(s.arena.pick_buffer, s.arena.pick_buffer + n, kNothingPicked));
  };
  struct Case {
    const char* name;
    void (*set)(ControlPanel&, bool);
  };
  const Case cases[] = {
      {"edit mesh. vert", [](ControlPanel& p, bool on) { SetOption(p, on ? procedural::EditMode::Vertices : procedural::EditMode::Off); }},
      {"show chunk", [](ControlPanel& p, bool on) { p.SetOn(Button::ShowChunk, on); }},
  };
  for (const Case& c : cases) {
    c.set(s.panel, true);
    RunFrame(s);
    EXPECT_GT(identifiers(), 0u) << c.name;
    c.set(s.panel, false);
    RunFrame(s);
    EXPECT_EQ(identifiers(), 0u) << c.name;
  }
  const std::size_t n = std::size_t{s.layout.view_width} * s.layout.view_height;
  s.arena.pick_buffer[n / 2] = 7;  // nothing draws this: left by the spared fill
  RunFrame(s);
  EXPECT_EQ(s.arena.pick_buffer[n / 2], 7u);
  RelayoutView(s, 900, 700);
  RunFrame(s);
  EXPECT_EQ(identifiers(), 0u);
}

// The frame copies the panel only when the window may show something else; after each of these
// the window's panel is the PanelBitmap again (but for the model name's rows, which a narrow
// window's name reaches over), statistics and handle canvas included.
TEST(RunFrame, ShowsThePanelAgainAfterWhateverChangedIt) {
  struct Case {
    const char* name;
    int width;
    void (*change)(System&);
  };
  const Case cases[] = {
      {"relayout", 1024, [](System& s) { RelayoutView(s, 1024, 570); }},  // the same size, repainted
      {"progress strip over a narrow window's panel", 440, [](System& s) { s.progress.Message("Rm red ver"); }},
      {"statistics", 1024, [](System& s) { s.mesh.edge_count += 1; }},
      {"handles", 1024, [](System& s) { s.edit.edit_handles[0].x += 20; }},
  };
  for (const Case& c : cases) {
    test::HeadlessSystem h(c.width, 600);
    System& s = *h.system;
    StartUp(s, {std::uint16_t{1}, test::WriteTempFile("frame_cycle/panel.asc", test::kUnitSquareAsc)});
    RunFrame(s);
    RunFrame(s);
    c.change(s);
    RunFrame(s);
    const platform::ClientSurface& surface = s.platform.Surface();
    std::size_t differ = 0;
    for (int y = 0; y < PanelRowsShown(s.layout); ++y) {
      if (y >= 10 && y < 26) continue;
      for (int x = 0; x < kPanelWidth && s.layout.view_width + x < surface.width(); ++x)
        differ += surface.At(s.layout.view_width + x, y) != s.display.panel_bitmap[static_cast<std::size_t>(y) * kPanelWidth + x];
    }
    EXPECT_EQ(differ, 0u) << c.name;
  }
}

TEST(Startup, OrderOfEffects) {
  test::HeadlessSystem h(1920, 1080);
  System& s = *h.system;
  const std::string object = test::WriteTempFile("startup/one.asc", test::kTriangleAsc);
  StartUp(s, {std::uint16_t{77}, object});
  // The zoom is half the VH in force after the window's first size message (1080 + 30 rows).
  EXPECT_EQ(s.layout.view_height, 1036);
  EXPECT_FLOAT_EQ(s.view.zoom_factor, 518.0f);
  EXPECT_EQ(s.layout.screen_width, 1920);
  EXPECT_GE(s.arena.pixels, std::size_t{s.layout.view_width} * s.layout.view_height);
  // The fur layers are made: the nine layers the fur span reads, as MakeFurLayers makes them.
  ASSERT_GE(s.fur_layers.bytes(), pixel::kFurLayerCount * pixel::kFurLayerBytes);
  std::vector<std::uint8_t> layers(pixel::kFurLayerCount * pixel::kFurLayerBytes);
  math::Rng16 rng;
  pixel::MakeFurLayers(layers, rng);
  EXPECT_TRUE(std::equal(layers.begin(), layers.end(), s.fur_layers.data()));
  EXPECT_NEAR(s.view.shadow_direction.x * s.view.shadow_direction.x +
                  s.view.shadow_direction.y * s.view.shadow_direction.y +
                  s.view.shadow_direction.z * s.view.shadow_direction.z,
              1.0f, 1e-5f);
  EXPECT_EQ(s.sin_cos[0].cos, 1.0f);  // the angle table is filled
  EXPECT_EQ(s.files.object_file_name, object);
  EXPECT_EQ(s.files.object_file_kind, mesh::kObjectKindAsc);
  EXPECT_EQ(s.display.panel_bitmap[2 * 400 + 2], 0x0000FF00u);  // the panel is drawn
  EXPECT_EQ(s.has_sse42, platform::HasSse42());
  EXPECT_EQ(s.panel[Button::DrModel].state_count, s.has_sse42 ? 22 : 14);
}

// The lights, images, fur layers and angle table that start-up makes beside the object's read
// are those of the builders run one after the other from the same seed, and the random
// sequence is left where they leave it.
TEST(Startup, ImagesMadeBesideTheObjectAreThoseMadeInTurn) {
  test::HeadlessSystem h(1024, 768);
  System& s = *h.system;
  StartUp(s, {std::uint16_t{4321}, test::SourcePath("samples/torus.3ds")});
  auto lights = std::make_unique<procedural::Lights>();
  auto images = std::make_unique<procedural::TextureImages>();
  std::vector<std::uint8_t> fur(kFurLayersBytes);
  math::SinCosTable sin_cos{};
  math::Rng16 rng;
  rng.state = 4321;
  procedural::NormaliseLightRecords(*lights);
  procedural::NormaliseLightTable(*lights);
  procedural::BuildSphereLightMap(*lights, *images);
  procedural::BuildEnvironmentMap(*lights, *images);
  procedural::BuildBumpMap(*images, rng, procedural::BumpSource::Random);
  procedural::MakeStripeTexture(*images);
  procedural::ComputeLightPositions(*lights);
  pixel::MakeFurLayers(fur, rng);
  math::FillSinCosTable(sin_cos);
  EXPECT_TRUE(s.images.sphere_light_map == images->sphere_light_map);
  EXPECT_TRUE(s.images.environment_map == images->environment_map);
  EXPECT_TRUE(s.images.bump_map == images->bump_map);
  EXPECT_TRUE(s.images.main_texture == images->main_texture);
  // Field by field (the struct may hold padding between its arrays).
  EXPECT_EQ(std::memcmp(s.lights.records.data(), lights->records.data(), sizeof lights->records), 0);
  EXPECT_EQ(std::memcmp(s.lights.table.data(), lights->table.data(), sizeof lights->table), 0);
  EXPECT_EQ(std::memcmp(s.lights.positions.data(), lights->positions.data(), sizeof lights->positions), 0);
  EXPECT_TRUE(std::equal(fur.begin(), fur.end(), s.fur_layers.data()));
  EXPECT_EQ(std::memcmp(s.sin_cos.data(), sin_cos.data(), sizeof sin_cos), 0);
  EXPECT_EQ(s.rng.state, rng.state);
}

// Asked for the plain SSE2 path, start-up offers the 14 models of every processor whatever this
// one has, and the frame and its scenes take that path: the pixel scenes of the models with a
// per-pixel span get the scalar twin, and the raster scenes (the fur's filler chooses from them)
// the plain path too.
TEST(Startup, PlainSse2PathReachesTheFrameAndItsScenes) {
  test::HeadlessSystem h(1920, 1080);
  System& s = *h.system;
  StartUp(s, {.seed = std::uint16_t{77},
              .object_file = test::WriteTempFile("startup/plain.asc", test::kTriangleAsc),
              .plain_sse2 = true});
  EXPECT_FALSE(s.has_sse42);
  EXPECT_EQ(s.panel[Button::DrModel].state_count, 14);
  const render::FrameInput frame = FrameInputOf(s);
  EXPECT_FALSE(frame.options.sse42);
  int pixel_models = 0;
  for (int mode = 0; mode < render::kDrawingModelCount; ++mode) {
    const render::DrawingModelRow& row = render::RowOf(mode);
    pixel::FragmentStore fragments;
    const pixel::PixelScene scene = render::PixelSceneOf(frame, mode, fragments);
    EXPECT_FALSE(scene.sse42) << mode;
    EXPECT_FALSE(render::RasterSceneOf(frame, mode).sse42) << mode;
    const pixel::PixelSpanEntry* spans = render::PixelSpansOf(row);
    if (!spans) continue;
    ++pixel_models;
    EXPECT_EQ(scene.span, spans->scalar) << mode;
    EXPECT_NE(scene.span, spans->sse41) << mode;
  }
  EXPECT_EQ(pixel_models, pixel::kPixelModelCount);  // each per-pixel span drawn by its model
}

TEST(PlainSse2Asked, AnyValueButEmptyAndZero) {
  const struct {
    const char* value;
    bool plain;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
  for (const auto& c : cases) EXPECT_EQ(PlainSse2Asked(c.value), c.plain) << (c.value ? c.value : "unset");
}

TEST(Startup, OutOfMemoryRaisesTheFatalPath) {
  test::HeadlessSystem h(1920, 1080);
  System& s = *h.system;
  s.memory.FailAfter(0);  // the RenderArena cannot be obtained
  EXPECT_THROW(StartUp(s, {std::uint16_t{1}, std::string("unused.asc")}), platform::MemoryFailure);
}

TEST(Startup, CancelledDialogEndsWithoutAFrame) {
  test::HeadlessSystem h(1920, 1080);
  System& s = *h.system;
  h.platform.QueueFileAnswer(std::nullopt);
  try {
    StartUp(s, {std::uint16_t{1}, std::nullopt});
    FAIL() << "start-up went on without an object";
  } catch (const platform::ProcessExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_FALSE(h.platform.window_exists());
  EXPECT_TRUE(h.platform.errors_shown().empty());
}

TEST(Startup, UnreadableFileShowsTheReadError) {
  test::HeadlessSystem h(1920, 1080);
  try {
    StartUp(*h.system, {std::uint16_t{1}, std::string("/nonexistent/object.3ds")});
    FAIL() << "start-up went on without an object";
  } catch (const platform::ProcessExit& exit) {
    EXPECT_NE(exit.code, 0);
  }
  ASSERT_EQ(h.platform.errors_shown().size(), 1u);
  EXPECT_EQ(h.platform.errors_shown()[0], "Not an 3d object file or read error.");
}

}  // namespace
}  // namespace varnel::app
