// FrameRender: the clears and backgrounds by mode, the motion-blur pass, the pre-pass targets,
// the depth-peeling addresses, and the baking of screen-space edits.

#include "render/frame_render.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/system.h"
#include "render/drawing_models.h"
#include "render/motion_blur.h"
#include "render/render_fixture.h"

namespace varnel::render {
namespace {

using app::Button;

// One frame render as the frame cycle runs it, "Submit obj" reset after its bake.
void Frame(app::System& s) {
  if (FrameRender(app::FrameInputOf(s)).submitted) app::SetOption(s.panel, app::Submit::Idle);
}

constexpr std::uint32_t kFloatClearBits = 0x476A601Au;

// With no object the frame still clears: the picture by mode (white from 21 on), the depth
// plane as integers or floats (four layers in mode 19), and the AuxBuffer from 15 on.
TEST(FrameRender, ClearsByMode) {
  struct Case {
    int mode;
    std::uint32_t colour;
    std::uint32_t depth;  // bit pattern of every cleared depth entry
    std::size_t depth_entries_per_pixel;
    bool aux;
  };
  const Case cases[] = {
      {0, 0u, 1280000u, 1, false},         {1, 0u, 1280000u, 1, false},
      {2, 0u, 1280000u, 1, false},         {9, 0u, kFloatClearBits, 1, false},
      {10, 0u, kFloatClearBits, 1, false}, {11, 0u, 1280000u, 1, false},
      {12, 0u, 1280000u, 1, false},        {13, 0u, kFloatClearBits, 1, false},
      {15, 0u, kFloatClearBits, 1, true},  {19, 0u, kFloatClearBits, 4, true},
      {20, 0u, kFloatClearBits, 1, true},  {21, 0xFFFFFFFFu, kFloatClearBits, 1, true},
  };
  for (const Case& c : cases) {
    test::TinyView v;
    const std::size_t n = v.Pixels();
    std::fill_n(v.s.arena.color_buffer, n, 0x12345678u);
    std::fill_n(v.s.arena.depth_buffer, 4 * n + 1, 0xAAAAAAAAu);
    std::fill_n(v.s.arena.aux_buffer, n, 0x55555555u);
    v.Mode(c.mode);
    Frame(v.s);
    const std::size_t cleared = n * c.depth_entries_per_pixel;
    for (std::size_t p = 0; p < n; ++p) EXPECT_EQ(v.s.arena.color_buffer[p], c.colour) << c.mode << " pixel " << p;
    for (std::size_t p = 0; p < cleared; ++p) ASSERT_EQ(v.s.arena.depth_buffer[p], c.depth) << c.mode << " entry " << p;
    EXPECT_EQ(v.s.arena.depth_buffer[cleared], 0xAAAAAAAAu) << c.mode << ": nothing past the mode's entries";
    for (std::size_t p = 0; p < n; ++p)
      ASSERT_EQ(v.s.arena.aux_buffer[p], c.aux ? kFloatClearBits : 0x55555555u) << c.mode << " aux " << p;
  }
}

// The record modes clear inside their raster workers: the same planes come out.
TEST(FrameRender, RecordModesClearTheirBandsToo) {
  for (const int mode : {1, 2, 10}) {
    test::TinyView v;
    v.SetMesh({{-0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {0, 0.1f, 0}}, {{{0, 1, 2}}});
    const std::size_t n = v.Pixels();
    std::fill_n(v.s.arena.color_buffer, n, 0x12345678u);
    std::fill_n(v.s.arena.depth_buffer, n, 0xAAAAAAAAu);
    v.Mode(mode);
    Frame(v.s);
    const std::uint32_t depth = mode == 10 ? kFloatClearBits : 1280000u;
    int drawn = 0;
    for (std::size_t p = 0; p < n; ++p) {
      const bool object = v.s.arena.depth_buffer[p] != depth;
      drawn += object;
      if (!object) {
        EXPECT_EQ(v.s.arena.color_buffer[p], 0u) << mode << " pixel " << p;
      }
    }
    EXPECT_GT(drawn, 10) << mode;
    EXPECT_LT(drawn, 60) << mode;  // a triangle 6 pixels across
  }
}

// A reference of the pass written byte by byte, straight from its rule.
void ReferenceBlur(std::vector<std::uint8_t>& b, int w, int h) {
  const int row = 4 * w;
  std::fill_n(b.begin(), row, 0);
  for (int i = row; i < row * (h - 3); ++i) {
    const auto avg = [](int a, int c) { return (a + c + 1) / 2; };
    const int v = avg(avg(b[i + row], b[i - row]), avg(b[i - 16], b[i + 16])) - 1;
    b[i] = static_cast<std::uint8_t>(v < 0 ? 0 : v);
  }
  std::fill_n(b.begin() + row * (h - 3), row, 0);
}

TEST(MotionBlurPass, MatchesTheByteRuleAndFades) {
  // Uniform 0x10: row 1's first group averages the new row 0 (0) and row 2 (0x10) into 8, its
  // left neighbour (the new last group of row 0, 0) and right one (0x10) into 8, minus one: 7.
  // The second group has the new 7 on its left: avg(8, avg(7, 16) = 12) - 1 = 9.
  const int w = 8, h = 6;
  std::vector<std::uint32_t> image(w * h, 0x10101010u);
  MotionBlurPass(image.data(), w, h);
  EXPECT_EQ(image[w + 0], 0x07070707u);
  EXPECT_EQ(image[w + 4], 0x09090909u);
  for (int x = 0; x < w; ++x) {
    EXPECT_EQ(image[x], 0u);                         // row 0
    EXPECT_EQ(image[(h - 3) * w + x], 0u);           // row H - 3
    EXPECT_EQ(image[(h - 2) * w + x], 0x10101010u);  // rows H - 2 and H - 1 kept
    EXPECT_EQ(image[(h - 1) * w + x], 0x10101010u);
  }
  // A varied picture, several passes: the same bytes as the reference every time.
  const int rw = 12, rh = 9;
  std::vector<std::uint32_t> picture(rw * rh);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint32_t>(i * 2654435761u);
  std::vector<std::uint8_t> bytes(picture.size() * 4);
  std::memcpy(bytes.data(), picture.data(), bytes.size());
  for (int pass = 0; pass < 3; ++pass) {
    MotionBlurPass(picture.data(), rw, rh);
    ReferenceBlur(bytes, rw, rh);
    ASSERT_EQ(std::memcmp(picture.data(), bytes.data(), bytes.size()), 0) << "pass " << pass;
  }
}

// "mot. blur" on: the previous picture is blurred in place instead of cleared.
TEST(FrameRender, MotionBlurOnKeepsAndFadesThePicture) {
  test::TinyView v;
  v.s.panel.SetState(Button::MotBlur, 0);
  v.Mode(1);
  for (std::size_t p = 0; p < v.Pixels(); ++p) v.s.arena.color_buffer[p] = static_cast<std::uint32_t>(p * 0x01020304u);
  std::vector<std::uint32_t> expected(v.s.arena.color_buffer, v.s.arena.color_buffer + v.Pixels());
  MotionBlurPass(expected.data(), v.W(), v.H());
  Frame(v.s);
  EXPECT_EQ(std::vector<std::uint32_t>(v.s.arena.color_buffer, v.s.arena.color_buffer + v.Pixels()), expected);
}

TEST(PaintTextureBackground, TilesTheTextureModulo512) {
  const int w = 1030, h = 515;
  std::vector<std::uint32_t> texture(512 * 512);
  for (std::size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<std::uint32_t>(i);
  std::vector<std::uint32_t> image(static_cast<std::size_t>(w) * h);
  PaintTextureBackground(image.data(), w, h, texture.data());
  for (const int y : {0, 1, 511, 512, 514})
    for (const int x : {0, 5, 511, 512, 1023, 1024, 1029})
      EXPECT_EQ(image[static_cast<std::size_t>(y) * w + x], static_cast<std::uint32_t>((y % 512) * 512 + x % 512))
          << x << "," << y;
}

// Two right-angled faces overlapping in the middle of the 80 x 60 view (zoom 30, centre (40, 30)),
// the one nearer the viewer (smaller z) second:
//   face 0: (25,15) (55,15) (25,45), z = +0.5 (depth 15)
//   face 1: (31,21) (61,21) (31,51), z = -0.5 (depth -15)
void TwoOverlappingFaces(test::TinyView& v) {
  v.SetMesh({{-0.5f, -0.5f, 0.5f},
             {0.5f, -0.5f, 0.5f},
             {-0.5f, 0.5f, 0.5f},
             {-0.3f, -0.3f, -0.5f},
             {0.7f, -0.3f, -0.5f},
             {-0.3f, 0.7f, -0.5f}},
            {{{0, 1, 2}}, {{3, 4, 5}}});
}

// Modes 15..18 and 21: LayerCounts stay 0 and the AuxBuffer holds the nearest depth.
TEST(FrameRender, NearestDepthPrepass) {
  for (const int mode : {15, 18, 21}) {
    test::TinyView v;
    TwoOverlappingFaces(v);
    std::fill_n(v.s.arena.layer_counts, v.Pixels(), std::uint8_t{7});
    v.Mode(mode);
    Frame(v.s);
    const float* aux = v.s.arena.aux_float();
    for (std::size_t p = 0; p < v.Pixels(); ++p) ASSERT_EQ(v.s.arena.layer_counts[p], 0) << mode;
    // (35, 25) is covered by both faces: the nearer depth -15 wins; (27, 17) only by face 0.
    EXPECT_NEAR(aux[25 * v.W() + 35], -15.0f, 1e-3f) << mode;
    EXPECT_NEAR(aux[17 * v.W() + 27], 15.0f, 1e-3f) << mode;
    EXPECT_EQ(aux[2 * v.W() + 2], 60000.1f) << mode;
  }
}

// Mode 19 keeps the two depths of the overlap in layers 0 and 1.
TEST(FrameRender, FourLayerPrepass) {
  test::TinyView v;
  TwoOverlappingFaces(v);
  v.Mode(19);
  Frame(v.s);
  const float* layers = v.s.arena.depth_float() + 4 * (25 * static_cast<std::size_t>(v.W()) + 35);
  EXPECT_NEAR(layers[0], -15.0f, 1e-3f);
  EXPECT_NEAR(layers[1], 15.0f, 1e-3f);
  EXPECT_EQ(layers[2], 60000.1f);
  EXPECT_EQ(layers[3], 60000.1f);
}

// Mode 20: the counts, and the AuxBuffer of each pixel holding its first slot's index plus one
// (0 without fragments), the slots following one another in pixel order.
TEST(FrameRender, DepthPeelingAddresses) {
  test::TinyView v;
  TwoOverlappingFaces(v);
  v.Mode(20);
  Frame(v.s);
  const std::uint8_t* counts = v.s.arena.layer_counts;
  EXPECT_EQ(counts[25 * v.W() + 35], 2);
  EXPECT_EQ(counts[17 * v.W() + 27], 1);
  EXPECT_EQ(counts[2 * v.W() + 2], 0);
  std::uint32_t next = 1;
  for (std::size_t p = 0; p < v.Pixels(); ++p) {
    if (counts[p] == 0) {
      ASSERT_EQ(v.s.arena.aux_buffer[p], 0u) << p;
    } else {
      ASSERT_EQ(v.s.arena.aux_buffer[p], next) << p;
      next += counts[p];
    }
  }
  EXPECT_GT(next, 100u);
  // An object entirely off the view: no fragment, no store, every address 0.
  test::TinyView off;
  off.SetMesh({{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, {{{0, 1, 2}}});
  off.Mode(20);
  std::fill_n(off.s.arena.aux_buffer, off.Pixels(), 9u);
  Frame(off.s);
  for (std::size_t p = 0; p < off.Pixels(); ++p) ASSERT_EQ(off.s.arena.aux_buffer[p], 0u) << p;
}

// "Submit obj" after moving the NextObject's handle 1: the object keeps its new screen shape
// when the handles snap back to their defaults.
TEST(FrameRender, SubmitBakesTheNextObjectEdits) {
  test::TinyView v;
  v.SetMesh({{-0.6f, -0.2f, 0},
             {-0.2f, -0.2f, 0},
             {-0.6f, 0.2f, 0},
             {0.2f, -0.2f, 0.1f},
             {0.6f, -0.2f, 0.1f},
             {0.2f, 0.2f, 0.1f}},
            {{{0, 1, 2}}, {{3, 4, 5}}});
  v.s.mesh.next_object_vertex_count = 3;
  v.s.mesh.next_object_face_count = 1;
  v.s.view.angle_y = 10;            // a turned view, so that the bake goes through a real inverse
  v.s.edit.edit_handles[0].x += 5;  // handle 1: D = (10, 0, 0)
  v.s.panel.SetState(Button::SubmitObj, 1);
  v.Mode(1);
  Frame(v.s);
  const std::vector<math::Vec3> shown(v.s.frame_geometry.screen_vertices.data(), v.s.frame_geometry.screen_vertices.data() + 6);
  EXPECT_EQ(v.s.panel.State(Button::SubmitObj), 0);
  EXPECT_EQ(v.s.edit.edit_handles, procedural::kDefaultEditHandles);
  Frame(v.s);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(v.s.frame_geometry.screen_vertices[i].x, shown[i].x, 1e-3f) << i;
    EXPECT_NEAR(v.s.frame_geometry.screen_vertices[i].y, shown[i].y, 1e-3f) << i;
    EXPECT_NEAR(v.s.frame_geometry.screen_vertices[i].z, shown[i].z, 1e-3f) << i;
  }
}

// A finished mesh-edit drag: the frame moves the vertex once more, bakes it and clears the edit.
TEST(FrameRender, BakeRequestBakesTheDraggedVertex) {
  test::TinyView v;
  v.SetMesh({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}}, {{{0, 1, 2}}});
  v.s.panel.SetState(Button::EditMesh, 1);
  v.s.edit.edit_selection = 1;  // vertex 0
  v.s.edit.drag_start = {10, 10};
  v.s.edit.drag_now = {16, 7};
  v.s.edit.bake_request = true;
  v.Mode(1);
  Frame(v.s);
  EXPECT_NEAR(v.s.mesh.vertices[0].x, -0.5f + 6.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(v.s.mesh.vertices[0].y, -0.5f - 3.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(v.s.mesh.vertices[1].x, 0.5f, 1e-5f);
  EXPECT_EQ(v.s.edit.edit_selection, -1);
  EXPECT_FALSE(v.s.edit.bake_request);
  EXPECT_EQ(v.s.edit.drag_start, (math::Point16{0, 0}));
  EXPECT_EQ(v.s.edit.drag_now, (math::Point16{0, 0}));
}

TEST(DrawingModels, DepthKindsAndTheRayCastEntry) {
  for (int mode = 0; mode < kDrawingModelCount; ++mode)
    EXPECT_EQ(RowOf(mode).depth != DepthKind::Integer, mode == 9 || mode == 10 || mode >= 13) << mode;
  EXPECT_EQ(RowOf(19).depth, DepthKind::FourFloatLayers);
  EXPECT_NE(RowOf(kRayCastMode).depth, DepthKind::Integer);
  EXPECT_EQ(&RowOf(kRayCastMode), &kDrawingModels.back());
  EXPECT_EQ(RowOf(kRayCastMode).model, DrawingModel::RayCastShadows);
  EXPECT_EQ(RowOf(kRayCastMode).raster_workers, 4);
  EXPECT_EQ(RowOf(kRayCastMode).region, raster::RegionShape::Quadrants);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(raster::kFloatDepthClear), kFloatClearBits);
}

}  // namespace
}  // namespace varnel::render
