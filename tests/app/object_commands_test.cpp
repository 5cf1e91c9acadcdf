// The procedural objects end to end: a started headless system fed by scripts and mouse messages
// through its main loop and window procedure: "bezier sr." and the control-point drag, the
// long-pipe editor with its handle drag, right-button turn, options and "calc", "cur object",
// and the handle canvas with "Submit obj" and "Zero Next".

#include "app/object_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/script.h"
#include "app/startup.h"
#include "app/system.h"
#include "app/window_procedure.h"
#include "math/vector_ops.h"
#include "raster/raster_types.h"
#include "support/messages.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using platform::MessageKind;

// A system started on the torus sample; the object stands still ("run / stop" at "stop") so that
// a drag's screen positions stay where the last frame put them.
struct Session {
  test::HeadlessSystem h{800, 600};
  System& s = *h.system;
  Session() {
    StartUp(s, {std::uint16_t{5}, test::SourcePath("samples/torus.3ds")});
    SetOption(s.panel, Turning::Stopped);
  }
  // Runs the script's lines through the main loop until they are done.
  void Run(const std::string& text) {
    std::string error;
    Script script = Script::FromText(text, error);
    ASSERT_EQ(error, "");
    script.SetQuitAtEnd(true);
    RunMainLoop(s, &script);
  }
  void Send(MessageKind kind, int x, int y) {
    WindowProcedure(s, test::MouseMessage(kind, x, y));
  }
  std::vector<math::Vec3> Vertices() const { return {s.mesh.vertices.data(), s.mesh.vertices.data() + s.mesh.vertex_count}; }
  // The client position of a view point.
  math::Point16 Client(const math::Vec3& view) const {
    return {raster::RoundSaturate16(view.x), static_cast<std::int16_t>(raster::RoundSaturate16(view.y) + kTopBandHeight)};
  }
};

TEST(ChooseBezierSet, CyclesThroughTheTeaSetAndOffRestoresTheFile) {
  Session t;
  const std::uint32_t file_vertices = t.s.mesh.vertex_count, file_faces = t.s.mesh.face_count;
  struct Step {
    BezierSet set;
    std::uint32_t patches;
  };
  for (const Step& step : {Step{BezierSet::Teapot, 32}, Step{BezierSet::Teacup, 26}, Step{BezierSet::Teaspoon, 16}}) {
    t.Run("press \"bezier sr.\"\nframes 1\n");
    ASSERT_EQ(Option<BezierSet>(t.s.panel), step.set);
    EXPECT_EQ(t.s.bezier.patch_table.size(), step.patches);
    // Tessellated 8 x 8 and welded: fewer vertices than 81 a patch, at most 128 faces a patch.
    EXPECT_LT(t.s.mesh.vertex_count, 81 * step.patches);
    EXPECT_LE(t.s.mesh.face_count, 128 * step.patches);
    EXPECT_GT(t.s.mesh.face_count, 120 * step.patches);
    EXPECT_EQ(t.s.mesh.next_object_vertex_count, 0u);
  }
  t.Run("press \"bezier sr.\"\nframes 1\n");
  EXPECT_EQ(Option<BezierSet>(t.s.panel), BezierSet::Off);
  EXPECT_EQ(t.s.bezier.chosen, 0);
  EXPECT_EQ(t.s.mesh.vertex_count, file_vertices);
  EXPECT_EQ(t.s.mesh.face_count, file_faces);
}

TEST(ChooseBezierSet, ControlPointDragRebuildsWhileMovingAndKeepsThePointOnRelease) {
  Session t;
  t.Run("press \"bezier sr.\"\npress \"b.der.edit\"\nframes 1\n");
  ASSERT_TRUE(t.s.panel.IsOn(Button::BDerEdit));
  // The marker of control point 40 under the cursor, as the control-net overlay leaves it.
  const math::Vec3 screen = t.s.frame_geometry.control_points.points[40];
  const math::Point16 at = t.Client(screen);
  t.s.arena.pick_buffer[static_cast<std::size_t>(at.y - kTopBandHeight) * t.s.layout.view_width + at.x] = 40;
  const std::vector<math::Vec3> before = t.Vertices();
  const math::Vec3 point_before = t.s.bezier.control_points[40];

  t.Send(MessageKind::LeftDown, at.x, at.y);
  ASSERT_TRUE(t.s.edit.bezier_drag.active);
  t.Send(MessageKind::MouseMove, at.x + 25, at.y - 15);
  EXPECT_NE(t.Vertices(), before);  // rebuilt while the mouse moves
  EXPECT_FALSE(t.s.edit.bezier_drag.busy);
  t.Send(MessageKind::MouseMove, at.x + 40, at.y - 20);
  t.Send(MessageKind::LeftUp, at.x + 40, at.y - 20);
  EXPECT_FALSE(t.s.edit.bezier_drag.active);
  EXPECT_NE(t.s.bezier.control_points[40], point_before);
  // The next frame shows the point where the mouse let it go.
  t.Run("frames 1\n");
  EXPECT_NEAR(t.s.frame_geometry.control_points.points[40].x, screen.x + 40, 0.01f);
  EXPECT_NEAR(t.s.frame_geometry.control_points.points[40].y, screen.y - 20, 0.01f);
  EXPECT_NEAR(t.s.frame_geometry.control_points.points[40].z, screen.z, 0.01f);
}

TEST(ChooseBezierSet, ClickOnEmptyViewOrReleaseWithoutMovingChangesNothing) {
  Session t;
  t.Run("press \"bezier sr.\"\npress \"b.der.edit\"\nframes 1\n");
  const std::vector<math::Vec3> before = t.Vertices();
  const std::vector<math::Vec3> points(t.s.bezier.control_points.begin(), t.s.bezier.control_points.end());
  // Nothing was drawn in the PickBuffer (the net is another overlay's): no drag starts.
  t.Run("down 100 100\nmove 150 120\nup 150 120\nframes 1\n");
  EXPECT_FALSE(t.s.edit.bezier_drag.active);
  EXPECT_EQ(t.Vertices(), before);
  // A press and release on a marker without a move puts the point back where it was.
  const math::Point16 at = t.Client(t.s.frame_geometry.control_points.points[12]);
  t.s.arena.pick_buffer[static_cast<std::size_t>(at.y - kTopBandHeight) * t.s.layout.view_width + at.x] = 12;
  t.Send(MessageKind::LeftDown, at.x, at.y);
  t.Send(MessageKind::LeftUp, at.x, at.y);
  for (int k = 0; k < 3; ++k) {
    const float got = k == 0 ? t.s.bezier.control_points[12].x : k == 1 ? t.s.bezier.control_points[12].y
                                                                         : t.s.bezier.control_points[12].z;
    const float want = k == 0 ? points[12].x : k == 1 ? points[12].y : points[12].z;
    EXPECT_NEAR(got, want, 1e-5f) << k;
  }
}

TEST(LongPipe, EditorDragTurnOptionsAndCalc) {
  Session t;
  t.Run("press \"Long pipe\"\nframes 1\n");
  ASSERT_EQ(Option<LongPipeMode>(t.s.panel), LongPipeMode::Edit);
  const procedural::LongPipe& pipe = t.s.pipe;
  const procedural::PipeProjection& shown = t.s.frame_geometry.pipe;
  // Element 0 at the view centre, its handle picked there.
  const int cx = t.s.layout.view_width / 2, cy = t.s.layout.view_height / 2;
  EXPECT_EQ(shown.screen_points[0], (math::Vec3{static_cast<float>(cx), static_cast<float>(cy), 0}));
  EXPECT_EQ(t.s.arena.pick_buffer[static_cast<std::size_t>(cy) * t.s.layout.view_width + cx], 0u);

  // Drag handle 0 by (60, 40) and let it go: the control point follows, by the inverse view.
  const float zoom = t.s.view.zoom_factor;
  t.Run("down " + std::to_string(cx) + " " + std::to_string(cy + 30) + "\nframes 1\nmove " + std::to_string(cx + 60) +
        " " + std::to_string(cy + 70) + "\nframes 1\nup " + std::to_string(cx + 60) + " " + std::to_string(cy + 70) +
        "\nframes 1\n");
  EXPECT_EQ(t.s.edit.edit_selection, -1);
  EXPECT_NEAR(pipe.control_points[0].x, 60 / zoom, 1e-5f);
  EXPECT_NEAR(pipe.control_points[0].y, 40 / zoom, 1e-5f);
  EXPECT_NEAR(shown.screen_points[0].x, cx + 60.0f, 1e-3f);

  // The right button turns the view: 20 pixels across is 20 steps about z.
  t.Run("rdown 300 300\nmove 320 300\nframes 1\nrup 320 300\nframes 1\n");
  EXPECT_EQ(t.s.view.angle_z, 20u);
  EXPECT_EQ(t.s.view.angle_y, 0u);
  EXPECT_NE(shown.screen_points[1].y, static_cast<float>(cy));

  // 16 segments, 12 steps, B-spline: "calc" sweeps (3 x 16 - 2) x 12 rings of 9; the refresh
  // drops the last ring, which no face joins.
  t.Run("press \"Lp segs cn\"\npress \"Lp quality\"\npress \"Lp Bez/Bsp\"\nframes 1\n");
  EXPECT_EQ(pipe.segments, 16u);
  EXPECT_EQ(pipe.steps, 12u);
  EXPECT_EQ(shown.curve_point_count, 49u * 12);
  t.Run("press \"Long pipe\"\nframes 1\n");
  ASSERT_EQ(Option<LongPipeMode>(t.s.panel), LongPipeMode::Calc);
  const std::uint32_t rings = 46 * 12;
  EXPECT_EQ(t.s.mesh.face_count, 18 * (rings - 2));
  EXPECT_EQ(t.s.mesh.vertex_count, 9 * (rings - 1));
  for (const math::Vec3& v : t.Vertices()) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));

  // "off" gives the file's object back.
  t.Run("press \"Long pipe\"\nframes 1\n");
  EXPECT_EQ(t.s.mesh.face_count, 43200u);
}

TEST(LongPipe, BezierTwoSegmentsSweepsOneSegment) {
  Session t;
  // "Lp segs cn" from 8 (state 2) round to 2 (state 0): two presses; Bezier, 12 steps: one
  // segment of 12 rings is swept.
  t.Run("press \"Lp segs cn\"\npress \"Lp segs cn\"\npress \"Long pipe\"\nframes 1\npress \"Long pipe\"\nframes 1\n");
  EXPECT_EQ(t.s.pipe.segments, 2u);
  EXPECT_EQ(t.s.mesh.face_count, 18u * (12 - 2));
}

TEST(CurObject, HeartThenTetrahedronThroughTheRefresh) {
  Session t;
  t.Run("press \"cur object\"\nframes 1\n");
  ASSERT_EQ(Option<CurrentObject>(t.s.panel), CurrentObject::Heart);
  // 21556 built; the refresh drops the coil's last ring (8 vertices no face uses).
  EXPECT_EQ(t.s.mesh.face_count, 43070u);
  EXPECT_EQ(t.s.mesh.vertex_count, 21548u);
  EXPECT_EQ(t.s.mesh.chunk_count, 3u);  // the coil, the heart, the cross
  const std::vector<math::Vec3> first = t.Vertices();
  t.Run("press \"cur object\"\nframes 1\n");
  EXPECT_EQ(t.s.mesh.vertex_count, 4u);
  EXPECT_EQ(t.s.mesh.face_count, 4u);
  EXPECT_EQ(t.s.mesh.edge_count, 6u);
  // file, then the heart again: another coil round the same heart.
  t.Run("press \"cur object\"\nframes 1\npress \"cur object\"\nframes 1\n");
  ASSERT_EQ(t.s.mesh.vertex_count, first.size());
  EXPECT_NE(t.Vertices(), first);
}

TEST(HandleCanvas, DragMovesTheNextObjectSubmitKeepsItAndZeroNextResets) {
  Session t;
  const std::string tetrahedron = test::SourcePath("samples/tetrahedron.asc");
  t.Run("open " + tetrahedron + "\nkey M\nframes 1\npress \"NextM edit\"\nframes 1\n");
  ASSERT_EQ(Option<procedural::HandleTarget>(t.s.panel), procedural::HandleTarget::NextObject);
  ASSERT_EQ(t.s.mesh.next_object_vertex_count, 4u);
  const std::uint32_t first = t.s.mesh.vertex_count - 4;
  const math::Vec3 screen_before = t.s.frame_geometry.screen_vertices[first];
  const math::Vec3 model_before = t.s.mesh.vertices[first];
  const int vw = t.s.layout.view_width;
  // Handle 1 from (200, 200) on the canvas to (230, 200): the NextObject moves 2 x 30 pixels right.
  const std::string drag = "down " + std::to_string(vw + 200) + " 789\nmove " + std::to_string(vw + 230) +
                           " 790\nup " + std::to_string(vw + 230) + " 790\nframes 1\n";
  t.Run(drag);
  EXPECT_EQ(t.s.edit.edit_handles[0], (math::Point16{230, 200}));
  EXPECT_NEAR(t.s.frame_geometry.screen_vertices[first].x, screen_before.x + 60, 1e-3f);
  EXPECT_EQ(t.s.mesh.vertices[first], model_before);
  // The canvas shows handle 1 at its new place.
  EXPECT_EQ(t.s.display.panel_bitmap[(590 + 199) * 400 + 230], 0x0100FFFFu);

  t.Run("press \"Zero Next\"\nframes 1\n");
  EXPECT_EQ(t.s.edit.edit_handles, procedural::kDefaultEditHandles);
  EXPECT_NEAR(t.s.frame_geometry.screen_vertices[first].x, screen_before.x, 1e-3f);

  t.Run(drag + "press \"Submit obj\"\nframes 2\n");
  EXPECT_EQ(t.s.edit.edit_handles, procedural::kDefaultEditHandles);  // the bake put the handles back
  EXPECT_EQ(Option<Submit>(t.s.panel), Submit::Idle);
  EXPECT_NE(t.s.mesh.vertices[first], model_before);      // the model itself moved
  EXPECT_NEAR(t.s.frame_geometry.screen_vertices[first].x, screen_before.x + 60, 1e-2f);
}

}  // namespace
}  // namespace varnel::app
