// The window procedure: keys, the pick, the drags in the view and on the handle canvas, the
// texture pan, the panel clicks through messages, and the pending command after every message.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/object_commands.h"
#include "app/startup.h"
#include "app/texture_pan.h"
#include "app/window_procedure.h"
#include "math/vector_ops.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "procedural/bezier_patches.h"
#include "support/messages.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using platform::MessageKind;

// A started window of 800 x 600: the view is 400 x 528 at (0, 30), the panel at x = 400.
// Nothing has been drawn in the view: the PickBuffer holds "nothing" everywhere.
struct Window {
  Window() : s(*h.system) {
    h.platform.CreateMainWindow("", 800, 600);
    RelayoutView(s, 800, 570);
    std::fill_n(s.arena.pick_buffer, Pixels(), 0xFFFFFFFFu);
    s.view.zoom_factor = 264.0f;
  }
  std::size_t Pixels() const { return std::size_t{s.layout.view_width} * s.layout.view_height; }
  int VW() const { return s.layout.view_width; }
  // Marks the view pixel under client point (x, y) as showing identifier id.
  void Pick(int x, int y, std::uint32_t id) {
    s.arena.pick_buffer[static_cast<std::size_t>(y - 30) * s.layout.view_width + static_cast<std::size_t>(x)] = id;
  }
  void Send(MessageKind kind, int x = 0, int y = 0) {
    WindowProcedure(s, test::MouseMessage(kind, x, y));
  }
  void Key(std::uint32_t key) {
    WindowProcedure(s, test::KeyMessage(key));
  }
  test::HeadlessSystem h{800, 600};
  System& s;
};

TEST(WindowProcedure, UpArrowChangesNothingAndEscapeQuits) {
  Window w;
  System& s = w.s;
  s.display.panel_bitmap[0] = 0x00ABCDEFu;  // any panel redraw would clear it
  const ControlPanel before = s.panel;
  w.Key(vk::kUp);
  EXPECT_EQ(s.display.panel_bitmap[0], 0x00ABCDEFu);
  for (int i = 0; i < kButtonCount; ++i) EXPECT_EQ(s.panel.buttons[i].state, before.buttons[i].state);
  EXPECT_EQ(s.view.zoom_factor, 264.0f);
  EXPECT_EQ(w.h.platform.queued(), 0u);

  w.Key(vk::kEscape);
  ASSERT_EQ(w.h.platform.queued(), 1u);
  const platform::Message quit = w.h.platform.GetMessage();
  EXPECT_EQ(quit.kind, MessageKind::Quit);
  EXPECT_EQ(quit.code, 0);
  w.Send(MessageKind::Destroy);  // closing the window quits the same way
  EXPECT_EQ(w.h.platform.GetMessage().kind, MessageKind::Quit);
}

TEST(WindowProcedure, HotKeysRunTheirCommandWithinTheMessage) {
  Window w;
  System& s = w.s;
  struct Case {
    std::uint32_t key;
    float zoom;
  } const cases[] = {
      {vk::kF3, 264.0f * 1.2f},
      {vk::kAdd, 264.0f * 1.2f * 1.2f},
      {vk::kF4, 264.0f * 1.2f * 1.2f * 0.8f},
      {vk::kSubtract, 264.0f * 1.2f * 1.2f * 0.8f * 0.8f},
  };
  for (const Case& c : cases) {
    w.Key(c.key);
    EXPECT_EQ(s.view.zoom_factor, c.zoom) << c.key;
    EXPECT_EQ(s.panel.pending_command, 0);
  }
  // Any message runs a command left pending.
  s.panel.pending_command = static_cast<std::uint16_t>(Button::ZoomIn);
  w.Send(MessageKind::Paint);
  EXPECT_EQ(s.view.zoom_factor, cases[3].zoom * 1.2f);
  EXPECT_EQ(s.panel.pending_command, 0);
}

TEST(WindowProcedure, PanelClickRunsOnlyWhenReleasedOnThePressedButton) {
  Window w;
  System& s = w.s;
  const int x = w.VW() + 40;
  w.Send(MessageKind::LeftDown, x, 50);  // "zoom in"
  w.Send(MessageKind::LeftUp, x, 70);    // released over "zoom out"
  EXPECT_EQ(s.view.zoom_factor, 264.0f);
  EXPECT_EQ(s.panel.State(Button::ZoomIn), 0);
  EXPECT_EQ(s.panel.State(Button::ZoomOut), 0);
  w.Send(MessageKind::LeftDown, x, 70);
  w.Send(MessageKind::LeftUp, x, 70);
  EXPECT_EQ(s.view.zoom_factor, 264.0f * 0.8f);
  EXPECT_EQ(s.panel.State(Button::ZoomOut), 1);
  // Rows from 450 on are no button's: a press there highlights nothing.
  w.Send(MessageKind::LeftDown, x, 455);
  EXPECT_EQ(s.panel[Button::ZoomIn].pressed, 1);  // still the one from the first press
  EXPECT_EQ(s.panel[Button::ZoomOut].pressed, 0);
}

TEST(WindowProcedure, CustomRotationDrag) {
  Window w;
  System& s = w.s;
  w.Send(MessageKind::LeftDown, 300, 300);  // "rotary" at "y": no rotation drag
  EXPECT_EQ(s.view.drag_origin, (math::Point16{0, 0}));
  w.Send(MessageKind::LeftUp, 300, 300);

  s.panel.SetState(Button::Rotary, 3);  // "cust"
  w.Send(MessageKind::LeftDown, 300, 300);
  w.Send(MessageKind::MouseMove, 310, 290);
  EXPECT_EQ(s.view.drag_delta, (math::Point16{10, -10}));
  AdvanceObjectAngles(s);
  EXPECT_EQ(s.view.angle_z, 10u);
  EXPECT_EQ(s.view.angle_y, 246u);
  // Releasing ends the drag but keeps the delta, so the object stays where it was left.
  w.Send(MessageKind::LeftUp, 310, 290);
  EXPECT_EQ(s.view.drag_origin.x, 0);
  w.Send(MessageKind::MouseMove, 400, 400);
  EXPECT_EQ(s.view.drag_delta, (math::Point16{10, -10}));
  // The next drag starts at its own origin.
  w.Send(MessageKind::LeftDown, 100, 100);
  w.Send(MessageKind::MouseMove, 90, 130);
  EXPECT_EQ(s.view.drag_delta, (math::Point16{-10, 30}));
}

// Texel value naming its own position.
std::uint32_t Texel(int c, int r) { return static_cast<std::uint32_t>(r * 512 + c); }

TEST(PanTexture, ShiftsRowsThenColumnsAndKeepsTheStripLeftBehind) {
  struct Case {
    int dx, dy;
  } const cases[] = {{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {511, 0}, {0, -511}, {512, 0}, {-600, 0}, {2, -3}, {-1, 5}, {0, 0}};
  auto texture = std::make_unique<procedural::TextureImages>();
  auto expected = std::make_unique<procedural::TextureImages>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    for (int r = 0; r < 512; ++r)
      for (int k = 0; k < 512; ++k) texture->main_texture[r * 512 + k] = Texel(k, r);
    // The shift written texel by texel in the stated loop orders.
    auto& e = expected->main_texture;
    e = texture->main_texture;
    if (c.dy > 0)
      for (int r = 0; r <= 511 - c.dy; ++r) std::copy_n(&e[(r + c.dy) * 512], 512, &e[r * 512]);
    if (c.dy < 0)
      for (int r = 511; r >= -c.dy; --r) std::copy_n(&e[(r + c.dy) * 512], 512, &e[r * 512]);
    for (int r = 0; r < 512; ++r) {
      if (c.dx > 0)
        for (int k = 0; k <= 511 - c.dx; ++k) e[r * 512 + k] = e[r * 512 + k + c.dx];
      if (c.dx < 0)
        for (int k = 511; k >= -c.dx; --k) e[r * 512 + k] = e[r * 512 + k + c.dx];
    }
    PanTexture(*texture, c.dx, c.dy);
    EXPECT_TRUE(texture->main_texture == e);
  }
}

TEST(WindowProcedure, RightDragPansTheTextureWithTheMouse) {
  Window w;
  System& s = w.s;
  auto& t = s.images.main_texture;
  for (int r = 0; r < 512; ++r)
    for (int c = 0; c < 512; ++c) t[r * 512 + c] = Texel(c, r);
  s.edit.edit_selection = 4;  // a pan move ends the handling before the edit drag
  w.Send(MessageKind::RightDown, 100, 100);
  w.Send(MessageKind::MouseMove, 110, 100);  // 10 pixels to the right
  EXPECT_EQ(t[7 * 512 + 10], Texel(0, 7));     // the picture moved 10 texels right
  EXPECT_EQ(t[7 * 512 + 511], Texel(501, 7));
  EXPECT_EQ(t[7 * 512 + 9], Texel(9, 7));      // the 10 leftmost columns keep their texels
  EXPECT_EQ(t[7 * 512 + 0], Texel(0, 7));
  EXPECT_EQ(s.edit.drag_now, (math::Point16{0, 0}));
  w.Send(MessageKind::MouseMove, 110, 103);  // 3 pixels down
  EXPECT_EQ(t[10 * 512 + 10], Texel(0, 7));
  EXPECT_EQ(t[2 * 512 + 10], Texel(0, 2));   // the top rows keep theirs
  w.Send(MessageKind::RightUp, 110, 103);
  const auto before = t;
  w.Send(MessageKind::MouseMove, 200, 200);
  EXPECT_TRUE(t == before);
}

TEST(WindowProcedure, PickSelectsOnlyWhereSomethingWasDrawn) {
  Window w;
  System& s = w.s;
  s.panel.SetState(Button::BDerEdit, 0);  // "on"
  s.panel.SetState(Button::BezierSr, 1);  // "pot"
  w.Send(MessageKind::LeftDown, 50, 70);  // nothing drawn there
  w.Send(MessageKind::LeftUp, 50, 70);
  EXPECT_EQ(s.edit.edit_selection, -1);
  EXPECT_EQ(s.edit.selected_chunk, -1);
  EXPECT_FALSE(s.edit.bezier_drag.active);
  EXPECT_FALSE(s.edit.bake_request);  // nothing selected: nothing to bake

  w.Pick(50, 70, 5);
  w.Send(MessageKind::LeftDown, 50, 70);
  EXPECT_EQ(s.edit.edit_selection, 6);
  EXPECT_EQ(s.edit.selected_chunk, 5);
  // Points outside the view pick nothing, whatever the plane holds at that index.
  s.edit = procedural::EditState{};
  w.Pick(0, 30, 9);
  for (auto [x, y] : {std::pair{0, 29}, std::pair{w.VW(), 31}, std::pair{-1, 40}}) {
    w.Send(MessageKind::LeftDown, x, y);
    EXPECT_EQ(s.edit.selected_chunk, -1) << x << ", " << y;
  }
}

TEST(WindowProcedure, ChunkClickEdits) {
  //  chunk 1: the square 0..3 of two faces; chunk 2: the triangle 4..6 beside it
  //    3---2   6
  //    | / |   | \ .
  //    0---1   4--5
  struct Case {
    Button tool;
    std::int32_t chunk;
    std::uint32_t faces, vertices, chunks;
  } const cases[] = {
      {Button::DelChunk, 2, 2, 4, 1},    // the triangle is gone
      {Button::DelChunk, 7, 3, 7, 2},    // no such chunk: nothing changes
      {Button::InvertChn, 1, 3, 7, 2},   // the square turns over
      {Button::MirrorCh, 2, 4, 10, 3},   // a mirrored copy of the triangle is added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tool));
    Window w;
    System& s = w.s;
    test::SetMesh(s.mesh, s.memory, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, 1, 0}},
                  {{{0, 1, 2}}, {{4, 5, 6}}, {{0, 2, 3}}});
    meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::Full);
    ASSERT_EQ(s.mesh.chunk_count, 2u);
    // The object as last drawn: 40 pixels per unit right of the view centre, unturned.
    std::vector<math::Vec3> drawn;
    for (std::uint32_t v = 0; v < s.mesh.vertex_count; ++v)
      drawn.push_back({s.mesh.vertices[v].x * 40 + 200, s.mesh.vertices[v].y * 40 + 264, 0});
    test::SetDrawn(s, drawn);
    const float normal_z = s.mesh.face_normals[0].z;
    s.panel.SetState(c.tool, 1);
    w.Pick(60, 60, static_cast<std::uint32_t>(c.chunk));
    w.Send(MessageKind::LeftDown, 60, 60);
    EXPECT_EQ(s.edit.selected_chunk, c.chunk);
    EXPECT_EQ(s.mesh.face_count, c.faces);
    EXPECT_EQ(s.mesh.vertex_count, c.vertices);
    EXPECT_EQ(s.mesh.chunk_count, c.chunks);
    if (c.tool == Button::InvertChn) {
      EXPECT_EQ(s.mesh.face_normals[0].z, -normal_z);
    }
  }
}

TEST(WindowProcedure, MirrorTakesBackTheRotationOfTheLastFrame) {
  // The frame turns the object after drawing it; the mirror must undo the rotation that the
  // drawn ScreenVertices were made with, not the one the next frame will use.
  Window w;
  System& s = w.s;
  math::FillSinCosTable(s.sin_cos);
  s.view.angle_y = 40;
  s.view.angle_x = 7;
  RunFrame(s);  // "run": the y angle moves on to 41
  EXPECT_EQ(s.view.angle_y, 41u);
  EXPECT_EQ(s.frame_geometry.stamp.matrices.view_rotation, math::EulerMatrix(s.sin_cos, 7, 40, 0));
}

TEST(WindowProcedure, BezierControlPointDrag) {
  Window w;
  System& s = w.s;
  math::FillSinCosTable(s.sin_cos);
  procedural::ConvertPatchIndexTables(s.bezier);
  s.panel.SetState(Button::BezierSr, 1);  // the teapot, as its command builds it
  ChooseBezierSet(s);
  RunFrame(s);  // the ScreenControlPoints the drag starts from
  const math::Vec3 point_before = s.bezier.control_points[7];
  const std::vector<math::Vec3> mesh_before(s.mesh.vertices.data(), s.mesh.vertices.data() + s.mesh.vertex_count);
  w.Pick(60, 60, 7);
  w.Send(MessageKind::LeftDown, 60, 60);  // "b.der.edit" is "off": no drag
  EXPECT_FALSE(s.edit.bezier_drag.active);
  w.Send(MessageKind::LeftUp, 60, 60);

  s.panel.SetState(Button::BDerEdit, 0);
  w.Send(MessageKind::LeftDown, 60, 60);
  const procedural::BezierDrag& drag = s.edit.bezier_drag;
  ASSERT_TRUE(drag.active);
  EXPECT_EQ(drag.grabbed_index, 7);
  EXPECT_EQ(drag.start, (math::Point16{60, 60}));
  EXPECT_EQ(drag.current, (math::Point16{60, 60}));
  w.Pick(80, 80, 9);
  w.Send(MessageKind::LeftDown, 80, 80);  // a drag already runs: it keeps its point
  EXPECT_EQ(drag.grabbed_index, 7);
  w.Send(MessageKind::MouseMove, 70, 65);
  EXPECT_EQ(drag.current, (math::Point16{70, 65}));
  EXPECT_FALSE(drag.busy);  // the rebuild has finished by the end of the message
  w.Send(MessageKind::MouseMove, 75, 66);
  EXPECT_EQ(drag.current, (math::Point16{75, 66}));
  // The moves rebuilt the teapot with the point held by the mouse; the release stores it.
  EXPECT_NE(std::vector<math::Vec3>(s.mesh.vertices.data(), s.mesh.vertices.data() + s.mesh.vertex_count), mesh_before);
  EXPECT_EQ(s.bezier.control_points[7], point_before);
  w.Send(MessageKind::LeftUp, 75, 66);
  EXPECT_FALSE(drag.active);
  EXPECT_EQ(drag.start, (math::Point16{0, 0}));
  EXPECT_EQ(drag.current, (math::Point16{0, 0}));
  EXPECT_NE(s.bezier.control_points[7], point_before);

  // A PickBuffer number that is no control point of the teapot (306 of them) starts nothing.
  w.Pick(90, 90, 306);
  w.Send(MessageKind::LeftDown, 90, 90);
  EXPECT_FALSE(drag.active);
  w.Send(MessageKind::MouseMove, 95, 95);
  w.Send(MessageKind::LeftUp, 95, 95);
}

TEST(WindowProcedure, ChunkToolTakesTheWholeClick) {
  Window w;
  System& s = w.s;
  s.panel.SetState(Button::DelChunk, 1);  // "del."
  s.panel.SetState(Button::Rotary, 3);
  s.panel.SetState(Button::BDerEdit, 0);
  s.panel.SetState(Button::BezierSr, 1);
  procedural::ConvertPatchIndexTables(s.bezier);
  procedural::SelectPatchSet(s.bezier, 1);
  s.panel.SetState(Button::EditMesh, 1);
  w.Pick(60, 60, 2);
  w.Send(MessageKind::LeftDown, 60, 60);
  EXPECT_EQ(s.edit.selected_chunk, 2);
  EXPECT_EQ(s.view.drag_origin, (math::Point16{0, 0}));  // no rotation drag
  EXPECT_FALSE(s.edit.bezier_drag.active);         // no control-point drag
  EXPECT_EQ(s.edit.drag_start, (math::Point16{0, 0}));   // no edit drag
  // Without a chunk tool the same click starts all of them.
  s.panel.SetState(Button::DelChunk, 0);
  w.Send(MessageKind::LeftDown, 60, 60);
  EXPECT_EQ(s.view.drag_origin, (math::Point16{60, 60}));
  EXPECT_TRUE(s.edit.bezier_drag.active);
  EXPECT_EQ(s.edit.drag_start, (math::Point16{60, 30}));
}

TEST(WindowProcedure, HandleCanvasGrabAndMove) {
  Window w;
  System& s = w.s;
  auto canvas = [&](int x, int y) -> std::uint32_t& { return s.display.panel_bitmap[(590 + y) * 400 + x]; };
  std::fill(s.display.panel_bitmap.begin() + 590 * 400, s.display.panel_bitmap.end(), 0xFF1F1F1Fu);
  canvas(200, 200) = 0x0100FFFFu;  // handle 1
  canvas(5, 200) = 0x02FF00FFu;    // handle 2
  canvas(100, 100) = 0x30FFFFFFu;  // a curve dot
  const int vw = w.VW();
  w.Send(MessageKind::LeftDown, vw + 200, 790);  // "NextM edit" "off": nothing to grab
  EXPECT_EQ(s.edit.grabbed_handle, 0);

  s.panel.SetState(Button::NextMEdit, 1);
  struct Case {
    int x, y;
    int grabbed;
  } const grabs[] = {{200, 200, 1}, {5, 200, 2}, {100, 100, 0}, {300, 300, 0}};
  for (const Case& c : grabs) {
    w.Send(MessageKind::LeftDown, vw + c.x, 590 + c.y);
    EXPECT_EQ(s.edit.grabbed_handle, c.grabbed) << c.x << ", " << c.y;
    w.Send(MessageKind::LeftUp, vw + c.x, 590 + c.y);
    EXPECT_EQ(s.edit.grabbed_handle, 0);
  }
  w.Send(MessageKind::LeftDown, vw + 200, 790);
  w.Send(MessageKind::MouseMove, vw + 250, 770);
  EXPECT_EQ(s.edit.edit_handles[0], (math::Point16{250, 180}));
  w.Send(MessageKind::MouseMove, vw + 450, 1000);  // off the canvas: kept as it is
  EXPECT_EQ(s.edit.edit_handles[0], (math::Point16{450, 410}));
  w.Send(MessageKind::LeftUp, vw + 450, 1000);
  w.Send(MessageKind::LeftDown, vw + 5, 790);
  w.Send(MessageKind::MouseMove, vw + 50, 650);
  EXPECT_EQ(s.edit.edit_handles[1], (math::Point16{5, 60}));  // handle 2 moves only vertically
  EXPECT_EQ(s.edit.edit_handles[2], procedural::kDefaultEditHandles[2]);
}

TEST(HandleMapCorner, TwoBitsPerPixelAndNothingBeyondThePlane) {
  Window w;
  RenderArena& arena = w.s.arena;
  struct Case {
    std::size_t p;
    std::uint8_t byte_value[2];  // bytes p / 4 and p / 4 + 1
    std::uint8_t corner;
  } const cases[] = {
      {8, {0x02, 0}, 1},    // p mod 4 = 0: the second corner is bit 1
      {8, {0x04, 0}, 2},    //              the first corner bit 2
      {9, {0x10, 0}, 2},    // p mod 4 = 1: first corner bit 4
      {10, {0x20, 0}, 1},   // p mod 4 = 2: second corner bit 5
      {11, {0x80, 0}, 1},   // p mod 4 = 3: second corner bit 7 ...
      {11, {0x00, 1}, 2},   // ... first corner bit 0 of the next byte
      {11, {0x80, 1}, 1},   // both: the second corner wins
      {8, {0x08, 0}, 0},    // bit 3 belongs to the pixel after it
  };
  for (const Case& c : cases) {
    std::fill_n(arena.handle_map, arena.handle_map_bytes, 0);
    arena.handle_map[c.p / 4] = c.byte_value[0];
    arena.handle_map[c.p / 4 + 1] = c.byte_value[1];
    EXPECT_EQ(HandleMapCorner(arena, c.p), c.corner) << c.p << " " << int{c.byte_value[0]};
  }
  // The last pixel's first-corner bit would be the first bit after the plane.
  std::fill_n(arena.handle_map, arena.handle_map_bytes, 0);
  arena.layer_counts[0] = 0xFF;
  EXPECT_EQ(HandleMapCorner(arena, w.Pixels() - 1), 0);
}

TEST(WindowProcedure, TextureAreaCornerGrab) {
  Window w;
  System& s = w.s;
  s.panel.SetState(Button::SetTArea, 0);  // "on"
  s.panel.SetState(Button::EditMesh, 1);
  // The second corner's handle covers view pixel (99, 70), the first's view pixel (19, 10).
  const std::size_t second = 70 * 400 + 99, first = 10 * 400 + 19;
  s.arena.handle_map[(2 * second + 1) / 8] |= static_cast<std::uint8_t>(1u << ((2 * second + 1) % 8));
  s.arena.handle_map[(2 * first + 2) / 8] |= static_cast<std::uint8_t>(1u << ((2 * first + 2) % 8));
  w.Send(MessageKind::LeftDown, 100, 100);  // looked up one column left: (99, 70)
  EXPECT_EQ(s.view.corner_grab, 1);
  EXPECT_EQ(s.edit.drag_start, (math::Point16{0, 0}));  // a grabbed corner starts no edit drag
  w.Send(MessageKind::MouseMove, 201, 130);
  EXPECT_EQ(s.view.texture_area_second.x, 200.0f);
  EXPECT_EQ(s.view.texture_area_second.y, 100.0f);
  w.Send(MessageKind::MouseMove, 2000, 2000);  // kept 6 pixels inside the view
  EXPECT_EQ(s.view.texture_area_second.x, 394.0f);
  EXPECT_EQ(s.view.texture_area_second.y, 522.0f);
  w.Send(MessageKind::LeftUp, 2000, 2000);
  EXPECT_EQ(s.view.corner_grab, 0);
  w.Send(MessageKind::MouseMove, 100, 100);
  EXPECT_EQ(s.view.texture_area_second.x, 394.0f);

  w.Send(MessageKind::LeftDown, 20, 40);
  EXPECT_EQ(s.view.corner_grab, 2);
  w.Send(MessageKind::MouseMove, 3, 31);
  EXPECT_EQ(s.view.texture_area_first.x, 6.0f);
  EXPECT_EQ(s.view.texture_area_first.y, 6.0f);
  w.Send(MessageKind::LeftUp, 3, 31);
  // With "set t.area" "off" the handles are not looked up.
  s.panel.SetState(Button::SetTArea, 1);
  w.Send(MessageKind::LeftDown, 100, 100);
  EXPECT_EQ(s.view.corner_grab, 0);
  EXPECT_EQ(s.edit.drag_start, (math::Point16{100, 70}));
}

TEST(WindowProcedure, MeshEditSelectionDragAndBake) {
  Window w;
  System& s = w.s;
  s.panel.SetState(Button::EditMesh, 2);  // "face"
  w.Pick(100, 100, 0);                    // face 0
  w.Send(MessageKind::LeftDown, 100, 100);
  EXPECT_EQ(s.edit.edit_selection, 0);  // face 0 is selectable
  EXPECT_EQ(s.edit.drag_start, (math::Point16{100, 70}));
  EXPECT_EQ(s.edit.drag_now, (math::Point16{100, 70}));
  w.Send(MessageKind::MouseMove, 3, 31);
  EXPECT_EQ(s.edit.drag_now, (math::Point16{6, 6}));
  w.Send(MessageKind::MouseMove, 1000, 1000);
  EXPECT_EQ(s.edit.drag_now, (math::Point16{394, 522}));
  w.Send(MessageKind::LeftUp, 1000, 1000);
  EXPECT_TRUE(s.edit.bake_request);
  EXPECT_EQ(s.edit.edit_selection, 0);  // the bake of the next frame clears it

  s.edit = procedural::EditState{};
  s.panel.SetState(Button::EditMesh, 1);  // "vert": the pick numbers from 1
  w.Pick(120, 100, 3);
  w.Send(MessageKind::LeftDown, 120, 100);
  EXPECT_EQ(s.edit.edit_selection, 4);
  // A press in the left border column or the top band starts no edit drag.
  s.edit = procedural::EditState{};
  w.Send(MessageKind::LeftDown, 0, 100);
  w.Send(MessageKind::LeftDown, 50, 29);
  EXPECT_EQ(s.edit.drag_start, (math::Point16{0, 0}));
}

TEST(WindowProcedure, PipeEditorReleaseAndRightButtonRotation) {
  Window w;
  System& s = w.s;
  s.panel.SetState(Button::LongPipe, 1);  // "edit"
  w.Pick(200, 200, 4);                    // handle 4
  w.Send(MessageKind::LeftDown, 200, 200);
  EXPECT_EQ(s.edit.edit_selection, 5);
  w.Send(MessageKind::MouseMove, 210, 205);
  EXPECT_EQ(s.edit.drag_now, (math::Point16{210, 175}));
  w.Send(MessageKind::LeftUp, 210, 205);
  EXPECT_EQ(s.edit.edit_selection, -1);
  EXPECT_EQ(s.edit.drag_start, (math::Point16{0, 0}));
  EXPECT_EQ(s.edit.drag_now, (math::Point16{0, 0}));
  EXPECT_FALSE(s.edit.bake_request);  // the pipe editor keeps its point itself

  w.Send(MessageKind::RightDown, 300, 300);
  EXPECT_EQ(s.view.drag_origin, (math::Point16{300, 300}));
  w.Send(MessageKind::MouseMove, 320, 310);
  EXPECT_EQ(s.view.drag_delta, (math::Point16{20, 10}));
  w.Send(MessageKind::LeftUp, 320, 310);  // the left button does not end the right-button drag
  EXPECT_EQ(s.view.drag_origin.x, 300);
  w.Send(MessageKind::RightUp, 320, 310);
  EXPECT_EQ(s.view.drag_origin.x, 0);
  EXPECT_FALSE(s.view.texture_pan_active);
}

TEST(WindowProcedure, CancelledObjectLoadsChangeNothing) {
  Window w;
  System& s = w.s;
  s.mesh.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(8);
  s.panel.SetState(Button::MarkInVr, 1);
  s.mesh.next_object_vertex_count = 3;
  s.mesh.next_object_face_count = 1;
  s.edit.selected_chunk = 2;
  for (char key : {'M', 'N'}) {
    w.Key(vk::Letter(key));  // no answer queued: the dialog is cancelled
    EXPECT_TRUE(s.mesh.inside_vertex_marks.held()) << key;
    EXPECT_EQ(s.panel.State(Button::MarkInVr), 1);
    EXPECT_EQ(s.mesh.next_object_vertex_count, 3u);
    EXPECT_EQ(s.mesh.next_object_face_count, 1u);
    EXPECT_EQ(s.edit.selected_chunk, 2);
  }
  w.h.platform.QueueFileAnswer(std::nullopt);
  w.Key(vk::Letter('X'));
  EXPECT_EQ(w.h.platform.errors_shown().size(), 0u);  // a cancelled texture dialog says nothing
}

TEST(WindowProcedure, KeysNReplaceAndMAppendTheObject) {
  Window w;
  System& s = w.s;
  const std::string square = test::WriteTempFile("window_procedure/square.asc", test::kUnitSquareAsc);
  const std::string triangle = test::WriteTempFile("window_procedure/triangle.asc", test::kTriangleAsc);
  s.mesh.next_object_vertex_count = 9;
  s.edit.selected_chunk = 4;
  w.h.platform.QueueFileAnswer(square);
  w.Key(vk::Letter('N'));
  EXPECT_EQ(s.mesh.vertex_count, 4u);
  EXPECT_EQ(s.mesh.face_count, 2u);
  EXPECT_EQ(s.mesh.edge_count, 5u);
  EXPECT_EQ(s.mesh.chunk_count, 1u);
  EXPECT_EQ(s.mesh.next_object_vertex_count, 0u);  // a replaced object has no NextObject
  EXPECT_EQ(s.edit.selected_chunk, -1);

  s.mesh.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(8);
  s.panel.SetState(Button::MarkInVr, 1);
  w.h.platform.QueueFileAnswer(triangle);
  w.Key(vk::Letter('M'));
  EXPECT_EQ(s.mesh.vertex_count, 7u);
  EXPECT_EQ(s.mesh.face_count, 3u);
  EXPECT_EQ(s.mesh.edge_count, 8u);
  EXPECT_EQ(s.mesh.chunk_count, 2u);
  EXPECT_EQ(s.mesh.next_object_vertex_count, 3u);  // the appended triangle
  EXPECT_EQ(s.mesh.next_object_face_count, 1u);
  EXPECT_FALSE(s.mesh.inside_vertex_marks.held());  // marks of the old object are dropped
  EXPECT_EQ(s.panel.State(Button::MarkInVr), 0);
}

TEST(WindowProcedure, SizeAndPaint) {
  Window w;
  System& s = w.s;
  w.Send(MessageKind::Size, 1000, 670);  // 700 rows with the top band
  EXPECT_EQ(s.layout.view_width, 600);
  EXPECT_EQ(s.layout.view_height, 628);
  s.arena.color_buffer[0] = 0x00336699u;
  const std::uint32_t scribble = 0x00777777u;
  w.h.platform.StretchBlit({&scribble, 1, 1, 1}, 0, 0, 1000, 700);
  w.Send(MessageKind::Paint);
  const platform::ClientSurface& surface = s.platform.Surface();
  EXPECT_EQ(surface.At(5, 5), 0x00000014u);    // the background everywhere first
  EXPECT_EQ(surface.At(0, 30), 0x00336699u);   // the last picture, not a new frame
  EXPECT_EQ(surface.At(600 + 2, 2), 0x0000FF00u);  // the panel at the new view width
}

TEST(WindowProcedureProgram, ScriptedMouseAndKeys) {
  const std::string object = test::WriteTempFile("window_procedure/triangle.asc", test::kTriangleAsc);
  const std::string square = test::WriteTempFile("window_procedure/square.asc", test::kUnitSquareAsc);
  // 1160 x 800: the view is 760 wide; "rotary" sits at (762..845, 2..20).
  const std::string script = test::WriteTempFile("window_procedure/script.txt",
                                                 "click 800 11\nclick 800 11\nclick 800 11\n"
                                                 "state \"rotary\"\n"
                                                 "key UP\n"
                                                 "state \"rotary\"\n"
                                                 "down 300 300\nmove 310 290\nup 310 290\n"
                                                 "rdown 100 100\nrup 100 100\n"
                                                 "press \"run / stop\"\n"
                                                 "state \"run / stop\"\n"
                                                 "open " + square + "\n"
                                                 "key N\n"
                                                 "stats\n"
                                                 "cancel\n"
                                                 "key M\n"
                                                 "stats\n"
                                                 "key ESCAPE\n"
                                                 "state \"rotary\"\n");
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--size", "1160x800", "--seed", "1", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Escape ends the run before the last line.
  const std::string square_stats = "Unique edges: 5\nFaces: 2\nVertices: 4\nSeparate chunks number: 1\n";
  // A cancelled M leaves the square as it was.
  EXPECT_EQ(run.out, "rotary=cust\nrotary=cust\nrun / stop=stop\n" + square_stats + square_stats);
}

}  // namespace
}  // namespace varnel::app
