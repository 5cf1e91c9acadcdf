// The Bezier patch objects: TessellatePatch, the tea set's counts before and after the weld, and
// the control-point drag with its index held to the chosen set.

#include "procedural/bezier_patches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "math/vector_ops.h"
#include "mesh/mesh_arrays.h"
#include "support/mesh_services.h"

namespace varnel::procedural {
namespace {

// A tea set with its tables converted, and a MeshStore with its services.
struct PatchFixture {
  test::MeshServices s;
  std::unique_ptr<BezierPatches> patches = std::make_unique<BezierPatches>();
  ScreenControlPoints screen;  // as the frame's geometry holds them
  PatchFixture() { ConvertPatchIndexTables(*patches); }
  void Choose(std::uint8_t state) { ChoosePatchSet(*patches, state, s.mesh, s.services, {}); }
};

// A frame's view: its ViewTransform and the view centre.
struct PatchView {
  math::Mat3 view_transform;
  math::Vec3 centre;
};

// The ScreenControlPoints a frame makes: ControlPoints x ViewTransform + centre.
void Project(PatchFixture& f, const PatchView& view) {
  for (std::uint32_t i = 0; i < f.patches->control_point_count; ++i) {
    const math::Vec3 p = math::Transform(view.view_transform, f.patches->control_points[i]);
    f.screen.points[i] = {p.x + view.centre.x, p.y + view.centre.y, p.z + view.centre.z};
  }
  f.screen.transform = view.view_transform;
}

// A view turned a little about every axis and zoomed, with its centre at (480, 270).
PatchView TurnedView() {
  math::SinCosTable table;
  math::FillSinCosTable(table);
  PatchView view{math::EulerMatrix(table, 20, 45, 7), {480, 270, 0}};
  math::ScaleMat3(view.view_transform, 300.0f);
  return view;
}

bool Finite(const math::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

TEST(TessellatePatch, NetOfEqualPointsGivesEightyOneEqualVertices) {
  std::array<math::Vec3, 16> net;
  net.fill({0.25f, -2.0f, 3.5f});
  std::vector<math::Vec3> vertices(81);
  std::vector<mesh::Face> faces(128);
  const TessellationCounts counts = TessellatePatch(net, 8, 8, vertices, faces);
  EXPECT_EQ(counts.vertex_count, 81u);
  EXPECT_EQ(counts.face_count, 128u);
  // Exactly that point: the interpolation between equal values gives the value itself.
  for (const math::Vec3& v : vertices) EXPECT_EQ(v, net[0]);
  for (const mesh::Face& f : faces)
    for (int k = 0; k < 3; ++k) EXPECT_LT(f[k], 81u);
}

TEST(TessellatePatch, GridRunsAlongRowsAndFacesFollowTheirOrder) {
  // net[4r + c] = (c, r, 0): the surface is the plane point (s 3, t 3) at vertex i (nu + 1) + j with
  // s = i / nv along each row (the column index c) and t = j / nu across the rows.
  std::array<math::Vec3, 16> net;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) net[4 * r + c] = {static_cast<float>(c), static_cast<float>(r), 0};
  std::vector<math::Vec3> vertices(3 * 5);
  std::vector<mesh::Face> faces(2 * 2 * 4);
  const TessellationCounts counts = TessellatePatch(net, 4, 2, vertices, faces);
  EXPECT_EQ(counts.vertex_count, 15u);
  EXPECT_EQ(counts.face_count, 16u);
  for (std::uint32_t i = 0; i <= 2; ++i)
    for (std::uint32_t j = 0; j <= 4; ++j) {
      EXPECT_NEAR(vertices[i * 5 + j].x, 3.0f * i / 2.0f, 1e-6f) << i << "," << j;
      EXPECT_NEAR(vertices[i * 5 + j].y, 3.0f * j / 4.0f, 1e-6f) << i << "," << j;
    }
  // a = 0: (0, 5, 1) and (5, 6, 1); the last quad, a = 1 x 5 + 3 = 8: (8, 13, 9) and (13, 14, 9).
  EXPECT_EQ(faces[0], (mesh::Face{{0, 5, 1}}));
  EXPECT_EQ(faces[1], (mesh::Face{{5, 6, 1}}));
  EXPECT_EQ(faces[14], (mesh::Face{{8, 13, 9}}));
  EXPECT_EQ(faces[15], (mesh::Face{{13, 14, 9}}));
  // Without a face array only the vertices are written; the counts are the same.
  const TessellationCounts again = TessellatePatch(net, 4, 2, vertices, {});
  EXPECT_EQ(again.face_count, 16u);
}

TEST(TessellatePatchSet, TeapotHas2592VerticesAnd4096FacesBeforeWelding) {
  struct Case {
    std::uint8_t state;
    std::uint32_t patches;
  };
  auto patches = std::make_unique<BezierPatches>();
  ConvertPatchIndexTables(*patches);
  std::vector<math::Vec3> vertices(kPatchObjectCapacity);
  std::vector<mesh::Face> faces(kPatchObjectCapacity);
  for (const Case& c : {Case{1, 32}, Case{2, 26}, Case{3, 16}}) {
    SelectPatchSet(*patches, c.state);
    const TessellationCounts counts = TessellatePatchSet(*patches, {}, vertices, faces);
    EXPECT_EQ(counts.vertex_count, 81 * c.patches) << int(c.state);
    EXPECT_EQ(counts.face_count, 128 * c.patches) << int(c.state);
    // Patch p's faces use its own 81 vertices.
    for (std::uint32_t f = 0; f < counts.face_count; ++f)
      for (int k = 0; k < 3; ++k) ASSERT_EQ(faces[f][k] / 81, f / 128) << int(c.state) << " face " << f;
  }
  // The teapot's first patch starts at its control point 1 (index 0), (1.4, 0, 2.4) as published.
  SelectPatchSet(*patches, 1);
  TessellatePatchSet(*patches, {}, vertices, faces);
  EXPECT_EQ(vertices[0], (math::Vec3{1.4f, 0.0f, 2.4f}));
}

TEST(ChoosePatchSet, WeldsThePatchBordersAndRefreshes) {
  struct Case {
    std::uint8_t state;
    std::uint32_t unwelded_vertices, faces;
  };
  PatchFixture f;
  for (const Case& c : {Case{1, 2592, 4096}, Case{2, 2106, 3328}, Case{3, 1296, 2048}}) {
    f.Choose(c.state);
    const mesh::MeshStore& mesh = f.s.mesh;
    // Shared borders keep one vertex per position: well below the unwelded count. The refresh
    // drops the faces the weld made degenerate (at the teapot's lid apex and bottom centre, where
    // a row of the net is one point), so F ends up at most the unwelded count.
    EXPECT_LT(mesh.vertex_count, c.unwelded_vertices * 9 / 10) << int(c.state);
    EXPECT_LE(mesh.face_count, c.faces) << int(c.state);
    EXPECT_GT(mesh.face_count, c.faces * 9 / 10) << int(c.state);
    std::set<std::tuple<float, float, float>> positions;
    for (std::uint32_t v = 0; v < mesh.vertex_count; ++v) {
      const math::Vec3& p = mesh.vertices[v];
      ASSERT_TRUE(Finite(p));
      // The refresh fitted the object into the unit cube.
      ASSERT_LE(std::abs(p.x), 1.0f + 1e-6f);
      positions.insert({p.x, p.y, p.z});
    }
    EXPECT_EQ(positions.size(), mesh.vertex_count) << int(c.state) << ": a position left twice";
    for (std::uint32_t i = 0; i < mesh.face_count; ++i) {
      const mesh::Face& face = mesh.faces[i];
      for (int k = 0; k < 3; ++k) ASSERT_LT(face[k], mesh.vertex_count);
      ASSERT_TRUE(face[0] != face[1] && face[1] != face[2] && face[0] != face[2]) << i;
    }
    EXPECT_GT(mesh.edge_count, 0u);
    EXPECT_TRUE(mesh.vertex_normals.holds(mesh.vertex_count));
  }
}

TEST(ChoosePatchSet, FitsTheSetsControlPointsAndKeepsEachSetsEdits) {
  PatchFixture f;
  f.Choose(1);
  float largest = 0;
  for (std::uint32_t i = 0; i < f.patches->control_point_count; ++i) {
    const math::Vec3& p = f.patches->control_points[i];
    largest = std::max({largest, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
  }
  EXPECT_NEAR(largest, 1.0f, 1e-6f);
  // An edit of the pot survives a visit to the cup; fitting again keeps a fitted set as it is.
  f.patches->control_points[0] = {0.5f, 0.25f, 0.125f};
  const std::vector<math::Vec3> edited(f.patches->control_points.begin(),
                                 f.patches->control_points.begin() + f.patches->control_point_count);
  f.Choose(2);
  EXPECT_EQ(f.patches->control_point_count, 251u);
  EXPECT_NE(f.patches->control_points[0], edited[0]);  // the cup's own points
  f.Choose(1);
  for (std::size_t i = 0; i < edited.size(); ++i) EXPECT_NEAR(f.patches->control_points[i].x, edited[i].x, 1e-6f);
  // "off" in between keeps them too.
  SelectPatchSet(*f.patches, 0);
  f.Choose(1);
  EXPECT_NEAR(f.patches->control_points[0].x, 0.5f, 1e-6f);
}

TEST(PatchRebuild, ArraysObtainedAgainWhenAnotherObjectReplacedThem) {
  PatchFixture f;
  f.Choose(1);
  const std::uint32_t welded = f.s.mesh.vertex_count;
  // A small object loaded meanwhile (the tetrahedron's arrays): a drag rebuild must not write
  // past them.
  const std::uint32_t faces = f.s.mesh.face_count;
  f.s.mesh.vertex_count = f.s.mesh.face_count = 4;
  mesh::AllocateMeshArrays(f.s.mesh, f.s.memory, mesh::MeshAllocation::Replace);
  PatchRebuild(*f.patches, {}, f.s.mesh, f.s.services, {});
  EXPECT_EQ(f.s.mesh.vertex_count, welded);
  EXPECT_EQ(f.s.mesh.face_count, faces);
  // With no set chosen the rebuild leaves the object alone.
  SelectPatchSet(*f.patches, 0);
  f.s.mesh.vertex_count = 3;
  PatchRebuild(*f.patches, {}, f.s.mesh, f.s.services, {});
  EXPECT_EQ(f.s.mesh.vertex_count, 3u);
}

TEST(ControlPointDrag, StartsOnlyOnAControlPointOfTheChosenSet) {
  struct Case {
    const char* name;
    std::uint8_t state;
    std::uint32_t picked;
    bool already_active;
    bool starts;
  };
  const Case cases[] = {
      {"teapot's last point", 1, 305, false, true},
      {"past the teapot", 1, 306, false, false},
      {"teacup's last point", 2, 250, false, true},
      {"a teapot index on the cup", 2, 251, false, false},
      {"nothing picked", 1, 0xFFFFFFFFu, false, false},
      {"no set shown", 0, 3, false, false},
      {"a drag already on", 1, 3, true, false},
  };
  auto patches = std::make_unique<BezierPatches>();
  ConvertPatchIndexTables(*patches);
  for (const Case& c : cases) {
    SelectPatchSet(*patches, c.state);
    BezierDrag drag;
    drag.active = c.already_active;
    drag.grabbed_index = c.already_active ? 7 : -1;
    const bool started = StartControlPointDrag(*patches, drag, c.picked, {100, 130});
    EXPECT_EQ(started, c.starts) << c.name;
    if (c.starts) {
      EXPECT_EQ(drag.grabbed_index, static_cast<std::int32_t>(c.picked)) << c.name;
      EXPECT_TRUE(drag.active) << c.name;
      EXPECT_EQ(drag.start, (math::Point16{100, 130})) << c.name;
      EXPECT_EQ(drag.current, (math::Point16{100, 130})) << c.name;
    } else {
      EXPECT_EQ(drag.grabbed_index, c.already_active ? 7 : -1) << c.name;
    }
  }
}

TEST(ControlPointDrag, DraggedPointFollowsTheMouseInTheViewPlane) {
  PatchFixture f;
  f.Choose(1);
  const PatchView view = TurnedView();
  Project(f, view);
  BezierDrag drag;
  ASSERT_TRUE(StartControlPointDrag(*f.patches, drag, 40, {500, 400}));
  drag.current = {530, 380};
  const DraggedPoint dragged = DraggedControlPoint(*f.patches, f.screen, drag);
  ASSERT_EQ(dragged.index, 40);
  // Its image moves by the mouse's (30, -20) and keeps its depth.
  const math::Vec3 image = math::Transform(view.view_transform, dragged.position);
  const math::Vec3& before = f.screen.points[40];
  EXPECT_NEAR(image.x + 480.0f, before.x + 30.0f, 1e-2f);
  EXPECT_NEAR(image.y + 270.0f, before.y - 20.0f, 1e-2f);
  EXPECT_NEAR(image.z, before.z, 1e-2f);
  // The control-net overlay draws the grabbed marker moved by the drag, in the ScreenControlPoints
  // themselves: the dragged point does not move twice.
  f.screen.points[40].x += 30;
  f.screen.points[40].y -= 20;
  EXPECT_EQ(DraggedControlPoint(*f.patches, f.screen, drag).position, dragged.position);
  // An inactive drag, and one whose index is past the set, hold no point.
  BezierDrag stale = drag;
  stale.grabbed_index = 306;
  EXPECT_EQ(DraggedControlPoint(*f.patches, f.screen, stale).index, -1);
  drag.active = false;
  EXPECT_EQ(DraggedControlPoint(*f.patches, f.screen, drag).index, -1);
}

TEST(ControlPointDrag, MovesRebuildTheMeshAndTheReleaseKeepsThePoint) {
  PatchFixture f;
  f.Choose(1);
  const PatchView view = TurnedView();
  Project(f, view);
  const std::vector<math::Vec3> before(f.s.mesh.vertices.data(), f.s.mesh.vertices.data() + f.s.mesh.vertex_count);
  const math::Vec3 point_before = f.patches->control_points[40];

  BezierDrag drag;
  ASSERT_TRUE(StartControlPointDrag(*f.patches, drag, 40, {500, 400}));
  drag.current = {560, 400};
  PatchRebuild(*f.patches, DraggedControlPoint(*f.patches, f.screen, drag), f.s.mesh, f.s.services, {});
  const std::vector<math::Vec3> moved(f.s.mesh.vertices.data(), f.s.mesh.vertices.data() + f.s.mesh.vertex_count);
  EXPECT_NE(moved, before);
  // The control point itself moves only on release.
  EXPECT_EQ(f.patches->control_points[40], point_before);
  EndControlPointDrag(*f.patches, f.screen, drag);
  EXPECT_FALSE(drag.active);
  EXPECT_EQ(drag.start, (math::Point16{}));
  EXPECT_EQ(drag.current, (math::Point16{}));
  EXPECT_NE(f.patches->control_points[40], point_before);
  // Rebuilt without a drag from the stored point, the mesh is the one the drag showed.
  PatchRebuild(*f.patches, {}, f.s.mesh, f.s.services, {});
  ASSERT_EQ(f.s.mesh.vertex_count, moved.size());
  for (std::size_t v = 0; v < moved.size(); ++v) {
    EXPECT_NEAR(f.s.mesh.vertices[v].x, moved[v].x, 1e-5f) << v;
    EXPECT_NEAR(f.s.mesh.vertices[v].y, moved[v].y, 1e-5f) << v;
  }
}

TEST(ControlPointDrag, ReleaseWithoutMovingLeavesThePointWhereItWas) {
  PatchFixture f;
  f.Choose(2);
  const PatchView view = TurnedView();
  Project(f, view);
  const math::Vec3 point_before = f.patches->control_points[100];
  BezierDrag drag;
  ASSERT_TRUE(StartControlPointDrag(*f.patches, drag, 100, {321, 123}));
  EndControlPointDrag(*f.patches, f.screen, drag);
  // Up to the rounding of the inverse transform.
  EXPECT_NEAR(f.patches->control_points[100].x, point_before.x, 1e-5f);
  EXPECT_NEAR(f.patches->control_points[100].y, point_before.y, 1e-5f);
  EXPECT_NEAR(f.patches->control_points[100].z, point_before.z, 1e-5f);
}

TEST(ControlPointDrag, TransformWithoutInverseKeepsThePoint) {
  PatchFixture f;
  f.Choose(1);
  PatchView flat = TurnedView();
  math::ScaleMat3(flat.view_transform, 0.0f);  // a zoom of 0
  Project(f, flat);
  const math::Vec3 point_before = f.patches->control_points[5];
  BezierDrag drag;
  ASSERT_TRUE(StartControlPointDrag(*f.patches, drag, 5, {10, 40}));
  drag.current = {90, 90};
  const DraggedPoint dragged = DraggedControlPoint(*f.patches, f.screen, drag);
  EXPECT_EQ(dragged.position, point_before);
  EndControlPointDrag(*f.patches, f.screen, drag);
  EXPECT_EQ(f.patches->control_points[5], point_before);
}

}  // namespace
}  // namespace varnel::procedural
