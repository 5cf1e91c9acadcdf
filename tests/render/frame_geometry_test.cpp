// The frame's geometry: the stamp that says whether it shows the object as it is now, and its
// arrays, kept from frame to frame while they hold the object.

#include "render/frame_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/frame_cycle.h"
#include "meshops/mesh_builders.h"
#include "render/frame_render.h"
#include "render/geometry.h"
#include "render/render_fixture.h"

namespace varnel::render {
namespace {

TEST(ObjectGeometryCurrent, EveryPartOfTheStampCounts) {
  platform::Memory memory;
  mesh::MeshStore mesh;
  test::SetMesh(mesh, memory, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{{0, 1, 2}}, {{1, 3, 2}}});
  FrameGeometry made;
  ReserveObjectGeometry(made, mesh, true, memory);
  made.stamp = {true, 7, {}, 400, 300};
  ASSERT_TRUE(ObjectGeometryCurrent(made, mesh, 7, 400, 300));
  struct Case {
    const char* name;
    void (*spoil)(FrameGeometry&, mesh::MeshStore&, std::uint64_t& version, int& width, int& height);
  };
  const Case cases[] = {
      {"never made", [](FrameGeometry& g, mesh::MeshStore&, std::uint64_t&, int&, int&) { g.stamp.made = false; }},
      {"the object changed since", [](FrameGeometry&, mesh::MeshStore&, std::uint64_t& v, int&, int&) { ++v; }},
      {"a wider view", [](FrameGeometry&, mesh::MeshStore&, std::uint64_t&, int& w, int&) { w += 4; }},
      {"a taller view", [](FrameGeometry&, mesh::MeshStore&, std::uint64_t&, int&, int& h) { h += 4; }},
      {"another vertex count", [](FrameGeometry&, mesh::MeshStore& m, std::uint64_t&, int&, int&) { --m.vertex_count; }},
      {"another face count", [](FrameGeometry&, mesh::MeshStore& m, std::uint64_t&, int&, int&) { --m.face_count; }},
  };
  for (const Case& c : cases) {
    FrameGeometry g;
    ReserveObjectGeometry(g, mesh, true, memory);
    g.stamp = made.stamp;
    mesh::MeshStore m;
    m.vertex_count = mesh.vertex_count;
    m.face_count = mesh.face_count;
    std::uint64_t version = 7;
    int width = 400, height = 300;
    c.spoil(g, m, version, width, height);
    EXPECT_FALSE(ObjectGeometryCurrent(g, m, version, width, height)) << c.name;
  }
}

TEST(ReserveObjectGeometry, KeepsArraysThatHoldTheObjectAndWithdrawsTheStamp) {
  platform::Memory memory;
  mesh::MeshStore mesh;
  const test::Generated big = test::Torus(40, 20), small = test::Torus(4, 3);
  test::SetMesh(mesh, memory, big.vertices, big.faces);
  FrameGeometry g;
  ReserveObjectGeometry(g, mesh, true, memory);
  EXPECT_EQ(g.ScreenVertices().size(), 800u);
  EXPECT_EQ(g.RotatedFaceNormals().size(), 1600u);
  const math::Vec3* screen = g.screen_vertices.data();
  g.stamp.made = true;

  test::SetMesh(mesh, memory, small.vertices, small.faces);
  ReserveObjectGeometry(g, mesh, true, memory);
  EXPECT_FALSE(g.stamp.made);
  EXPECT_EQ(g.screen_vertices.data(), screen);  // the smaller object fits: no new block
  EXPECT_EQ(g.RotatedVertexNormals().size(), 12u);

  test::SetMesh(mesh, memory, big.vertices, big.faces);
  ReserveObjectGeometry(g, mesh, false, memory);  // an object the frame cannot draw
  EXPECT_TRUE(g.ScreenVertices().empty() && g.RotatedVertexNormals().empty() && g.RotatedFaceNormals().empty());
}

// A command's making of the geometry is the frame's: the same arrays, bit for bit, and the same
// stamp, for a turned view with a NextObject moved by the handles and a mesh-edit drag.
TEST(MakeObjectGeometry, GivesWhatTheFrameMakes) {
  test::TinyView v(80, 60);
  app::System& s = v.s;
  const test::Generated torus = test::Torus(8, 6);
  v.SetMesh(torus.vertices, torus.faces);
  s.mesh.next_object_vertex_count = 6;
  s.mesh.next_object_face_count = 12;
  s.panel.SetState(app::Button::NextMEdit, 1);
  s.edit.edit_handles[0] = {210, 195};  // handle 1: the NextObject's offset
  s.edit.edit_handles[3] = {395, 24};   // handle 4: its turn
  s.panel.SetState(app::Button::EditMesh, 1);  // "vert"
  s.edit.edit_selection = 3;
  s.edit.drag_start = {10, 10};
  s.edit.drag_now = {14, 7};
  s.view.angle_x = 30;
  s.view.angle_y = 70;
  s.object_version = 5;
  FrameRender(app::FrameInputOf(s));
  const FrameGeometry& g = s.frame_geometry;
  const std::vector<math::Vec3> screen(g.ScreenVertices().begin(), g.ScreenVertices().end());
  const std::vector<math::Vec3> vertex_normals(g.RotatedVertexNormals().begin(), g.RotatedVertexNormals().end());
  const std::vector<math::Vec3> face_normals(g.RotatedFaceNormals().begin(), g.RotatedFaceNormals().end());
  ASSERT_EQ(screen.size(), 48u);
  EXPECT_TRUE(g.stamp.made && g.stamp.object_version == 5 && g.stamp.view_width == 80 && g.stamp.view_height == 60);
  EXPECT_EQ(g.stamp.matrices.view_rotation, BuildViewMatrices(s.sin_cos, s.view).view_rotation);

  const ViewMatrices matrices = g.stamp.matrices;
  s.frame_geometry.stamp = {};
  std::fill_n(s.frame_geometry.screen_vertices.data(), 48, math::Vec3{});
  MakeObjectGeometry(app::FrameInputOf(s), matrices);
  EXPECT_EQ(std::vector<math::Vec3>(g.ScreenVertices().begin(), g.ScreenVertices().end()), screen);
  EXPECT_EQ(std::vector<math::Vec3>(g.RotatedVertexNormals().begin(), g.RotatedVertexNormals().end()), vertex_normals);
  EXPECT_EQ(std::vector<math::Vec3>(g.RotatedFaceNormals().begin(), g.RotatedFaceNormals().end()), face_normals);
  EXPECT_TRUE(g.stamp.made && g.stamp.object_version == 5);
}

// Centring the positions as they are transformed gives, bit for bit, the positions the later
// centring gives: for a plain object and for one whose NextObject the handles move (its offset
// is added with the centre).
TEST(BeginObjectGeometry, CentringInTheTransformGivesTheLaterCentring) {
  for (const bool next_object : {false, true}) {
    test::TinyView v(80, 60);
    app::System& s = v.s;
    const test::Generated torus = test::Torus(8, 6);
    v.SetMesh(torus.vertices, torus.faces);
    if (next_object) {
      s.mesh.next_object_vertex_count = 6;
      s.mesh.next_object_face_count = 12;
      s.panel.SetState(app::Button::NextMEdit, 1);
      s.edit.edit_handles[0] = {210, 195};
      s.edit.edit_handles[3] = {395, 24};
    }
    s.view.angle_x = 30;
    s.view.angle_y = 70;
    const ViewMatrices matrices = BuildViewMatrices(s.sin_cos, s.view);
    std::vector<math::Vec3> made[2];
    for (const bool centre_now : {false, true}) {
      const FrameInput frame = app::FrameInputOf(s);
      const GeometryScene scene = BeginObjectGeometry(frame, matrices, centre_now);
      EXPECT_EQ(scene.centred, centre_now) << next_object;
      FinishObjectGeometry(frame, scene);
      const FrameGeometry& g = s.frame_geometry;
      made[centre_now].assign(g.ScreenVertices().begin(), g.ScreenVertices().end());
    }
    ASSERT_EQ(made[0].size(), 48u);
    EXPECT_EQ(made[1], made[0]) << next_object;
  }
}

}  // namespace
}  // namespace varnel::render
