// "edit mesh." from frame to frame: the markers the frame draws, a press on a marker picking its
// element through the PickBuffer, the drag moving it on the screen, and the bake of the frame
// after the release taking the screen into the model, with the normals following; in-process and
// through the headless program with a script.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "support/messages.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

using platform::MessageKind;

// The unit square, started in a 1024 x 768 window, stopped, zoomed out once (so that every
// marker lies inside the view) and tilted about x, so that a drag in the view plane moves the
// vertices out of the square's plane.
struct Editor {
  explicit Editor(procedural::EditMode mode) : s(*h.system) {
    const std::string object = test::WriteTempFile("mesh_edit/square.asc", test::kUnitSquareAsc);
    StartUp(s, {std::uint16_t{1}, object});
    SetOption(s.panel, Turning::Stopped);
    s.view.zoom_factor *= 0.8f;
    s.view.angle_x = 40;
    SetOption(s.panel, mode);
    RunFrame(s);
  }
  // The client point of a screen position (the view starts 30 rows down).
  static math::Point16 Client(const math::Vec3& p) {
    return {static_cast<std::int16_t>(std::lround(p.x)), static_cast<std::int16_t>(std::lround(p.y) + 30)};
  }
  math::Vec3 Screen(std::uint32_t v) const { return s.frame_geometry.screen_vertices[v]; }
  void Send(MessageKind kind, math::Point16 at) {
    WindowProcedure(s, test::MouseMessage(kind, at.x, at.y));
  }
  std::vector<math::Vec3> Vertices() const { return {s.mesh.vertices.data(), s.mesh.vertices.data() + s.mesh.vertex_count}; }

  test::HeadlessSystem h{1024, 768};
  System& s;
};

math::Point16 Offset(math::Point16 p, int dx, int dy) {
  return {static_cast<std::int16_t>(p.x + dx), static_cast<std::int16_t>(p.y + dy)};
}

TEST(MeshEdit, VertexPickDragAndBake) {
  Editor e(procedural::EditMode::Vertices);
  System& s = e.s;
  const std::vector<math::Vec3> before = e.Vertices();
  const math::Vec3 at = e.Screen(2);
  const math::Point16 press = Editor::Client(at);
  // The marker under the press carries vertex 2; the pick numbers vertices from 1.
  e.Send(MessageKind::LeftDown, Offset(press, 2, -3));
  EXPECT_EQ(s.edit.edit_selection, 3);
  e.Send(MessageKind::MouseMove, Offset(press, 2 - 20, -3 - 12));
  RunFrame(s);  // the frame moves the vertex on the screen only
  EXPECT_NEAR(e.Screen(2).x, at.x - 20, 1e-3);
  EXPECT_NEAR(e.Screen(2).y, at.y - 12, 1e-3);
  EXPECT_EQ(e.Vertices(), before);
  e.Send(MessageKind::LeftUp, Offset(press, 2 - 20, -3 - 12));
  EXPECT_TRUE(s.edit.bake_request);
  RunFrame(s);  // the bake
  EXPECT_EQ(s.edit.edit_selection, -1);
  EXPECT_FALSE(s.edit.bake_request);
  const std::vector<math::Vec3> after = e.Vertices();
  for (std::uint32_t v : {0u, 1u, 3u}) {
    EXPECT_NEAR(after[v].x, before[v].x, 1e-5) << v;
    EXPECT_NEAR(after[v].y, before[v].y, 1e-5) << v;
    EXPECT_NEAR(after[v].z, before[v].z, 1e-5) << v;
  }
  EXPECT_GT(std::abs(after[2].z - before[2].z), 0.01f);  // the tilted view's drag leaves the plane
  // The next frame draws the model where the drag left it, and a later move drags nothing.
  RunFrame(s);
  EXPECT_NEAR(e.Screen(2).x, at.x - 20, 1e-2);
  EXPECT_NEAR(e.Screen(2).y, at.y - 12, 1e-2);
  e.Send(MessageKind::MouseMove, Offset(press, -90, 90));
  RunFrame(s);
  EXPECT_NEAR(e.Screen(2).x, at.x - 20, 1e-2);
  // The normals follow the new positions: face 0 (0, 1, 2) is no longer the square's.
  const math::Vec3 &a = after[0], &b = after[1], &c = after[2];
  const math::Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - b.x, c.y - b.y, c.z - b.z};
  math::Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  EXPECT_NEAR(s.mesh.face_normals[0].x, n.x / length, 1e-3);
  EXPECT_NEAR(s.mesh.face_normals[0].y, n.y / length, 1e-3);
  EXPECT_NEAR(s.mesh.face_normals[0].z, n.z / length, 1e-3);
  EXPECT_GT(std::abs(s.mesh.face_normals[0].x) + std::abs(s.mesh.face_normals[0].y), 0.01f);  // not (0, 0, 1)
}

// Face 0 is picked as 0, not as "none", and a press and release without movement bakes the
// object as it was (up to the rounding of the inverse transform).
TEST(MeshEdit, FaceZeroAndAStillPressBakeNothingNew) {
  Editor e(procedural::EditMode::Faces);
  System& s = e.s;
  const std::vector<math::Vec3> before = e.Vertices();
  const math::Vec3 a = e.Screen(0), b = e.Screen(1), c = e.Screen(2);
  const math::Point16 centroid = Editor::Client({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, 0});
  e.Send(MessageKind::LeftDown, centroid);
  EXPECT_EQ(s.edit.edit_selection, 0);
  e.Send(MessageKind::LeftUp, centroid);
  EXPECT_TRUE(s.edit.bake_request);
  RunFrame(s);
  EXPECT_EQ(s.edit.edit_selection, -1);
  const std::vector<math::Vec3> after = e.Vertices();
  for (std::size_t v = 0; v < after.size(); ++v) {
    EXPECT_NEAR(after[v].x, before[v].x, 1e-5) << v;
    EXPECT_NEAR(after[v].y, before[v].y, 1e-5) << v;
    EXPECT_NEAR(after[v].z, before[v].z, 1e-5) << v;
  }
}

TEST(MeshEdit, EdgeDragMovesBothEnds) {
  Editor e(procedural::EditMode::Edges);
  System& s = e.s;
  const std::vector<math::Vec3> before = e.Vertices();
  // The EdgeList is ascending: (0, 1), (0, 2), (0, 3), (1, 2), (2, 3); pick edge 3, (1, 2).
  ASSERT_EQ(s.mesh.edge_count, 5u);
  ASSERT_EQ(s.mesh.edge_list[3], (mesh::Edge{1, 2}));
  const math::Vec3 p = e.Screen(1), q = e.Screen(2);
  const math::Point16 middle = Editor::Client({(p.x + q.x) / 2, (p.y + q.y) / 2, 0});
  e.Send(MessageKind::LeftDown, middle);
  EXPECT_EQ(s.edit.edit_selection, 4);  // edges are numbered from 1
  e.Send(MessageKind::MouseMove, Offset(middle, -15, 0));
  e.Send(MessageKind::LeftUp, Offset(middle, -15, 0));
  RunFrame(s);
  RunFrame(s);
  EXPECT_NEAR(e.Screen(1).x, p.x - 15, 1e-2);
  EXPECT_NEAR(e.Screen(2).x, q.x - 15, 1e-2);
  const std::vector<math::Vec3> after = e.Vertices();
  EXPECT_NEAR(after[0].x, before[0].x, 1e-5);
  EXPECT_NEAR(after[3].x, before[3].x, 1e-5);
}

// With culling on, "vert" marks only the vertices turned toward the viewer: the square's normal
// points away at first (no marker, no pick), toward the viewer after half a turn.
TEST(MeshEdit, CullingHidesTheFarSidesMarkers) {
  Editor e(procedural::EditMode::Vertices);
  System& s = e.s;
  s.panel.SetOn(Button::Culling, true);
  s.view.angle_x = 0;
  RunFrame(s);
  ASSERT_GT(s.frame_geometry.rotated_vertex_normals[0].z, 0.0f);
  const math::Point16 press = Editor::Client(e.Screen(0));
  e.Send(MessageKind::LeftDown, press);
  EXPECT_EQ(s.edit.edit_selection, -1);
  e.Send(MessageKind::LeftUp, press);
  EXPECT_FALSE(s.edit.bake_request);
  s.view.angle_y = 128;
  RunFrame(s);
  ASSERT_LT(s.frame_geometry.rotated_vertex_normals[0].z, 0.0f);
  e.Send(MessageKind::LeftDown, Editor::Client(e.Screen(0)));
  EXPECT_EQ(s.edit.edit_selection, 1);
}

// Through the program: "edit mesh." by its hot key, a drag of a triangle's corner, the bake on
// the next frame, and a later move that no longer drags anything. The screenshot shows the
// corner's marker where the drag left it.
TEST(MeshEditProgram, ScriptedDragIsBaked) {
  const std::string shot = test::MakeTempDirectory("mesh_edit_program") + "/after.png";
  const std::string object = test::WriteTempFile("mesh_edit_program/triangle.asc", test::kTriangleAsc);
  // 1024 x 768: a view of 624 x 728 (zoom 364, centre (312, 364)). After the first frame the
  // triangle is stopped (turned 1/256 about y) and zoomed out to 291.2: the corner (1, -1) of
  // the fitted triangle lies at about (603.1, 72.8), client (603, 103).
  const std::string script = test::WriteTempFile("mesh_edit_program/script.txt",
                                                 "press \"run / stop\"\n"
                                                 "key F4\n"
                                                 "key V\n"
                                                 "state \"edit mesh.\"\n"
                                                 "frames 1\n"
                                                 "down 603 103\nmove 583 113\nup 583 113\n"
                                                 "frames 1\n"
                                                 "move 400 300\n"
                                                 "frames 2\n"
                                                 "screenshot " + shot + "\n"
                                                 "stats\n");
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--size", "1024x768", "--seed", "1", "--script", script, object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The pick also sets SelectedChunk to the picked number (vertex 1), which the statistics show.
  EXPECT_EQ(run.out,
            "edit mesh.=vert\nUnique edges: 3\nFaces: 1\nVertices: 3\nSeparate chunks number: 1\n"
            "Current edition particle: 1\n");
  const test::Picture picture = test::ReadPng(shot);
  ASSERT_EQ(picture.width, 1024);
  // The corner's marker (6 x 6 around it) at the dragged place, none at the old place or at the
  // last mouse position.
  EXPECT_EQ(picture.At(583, 113), 0xFFFF00u);
  EXPECT_EQ(picture.At(580, 110), 0xFFFF00u);
  EXPECT_NE(picture.At(603, 103), 0xFFFF00u);
  EXPECT_NE(picture.At(400, 300), 0xFFFF00u);
}

}  // namespace
}  // namespace varnel::app
