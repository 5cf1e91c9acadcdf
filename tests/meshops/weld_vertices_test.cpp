// WeldVertices: the merges of the plain pairwise loop, found through a grid of cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/commands.h"
#include "meshops/cleanup.h"
#include "meshops/mesh_builders.h"
#include "support/mesh_services.h"
#include "support/system_fixture.h"

namespace varnel::meshops {
namespace {

constexpr math::PointF kWideFirst{-1000, -1000}, kWideSecond{1000, 1000};

// The pairwise loop as written: for i ascending, every open j within reach is merged into i
// through the faces that used j when the weld began. Faces must be compacted, vertices all used.
std::vector<mesh::Face> PairwiseWeld(std::vector<mesh::Face> faces, const std::vector<math::Vec3>& p, float t, WeldAxes axes,
                               const math::PointF* area) {
  const std::size_t v = p.size();
  std::vector<std::vector<std::uint32_t>> users(v);
  for (std::uint32_t f = 0; f < faces.size(); ++f)
    for (int c = 0; c < 3; ++c) users[faces[f][c]].push_back(f);
  std::vector<bool> done(v, false);
  const auto between = [](float x, float a, float b) { return std::min(a, b) <= x && x < std::max(a, b); };
  if (area)
    for (std::size_t i = 0; i < v; ++i)
      done[i] = !between(p[i].x, area[0].x, area[1].x) || !between(p[i].y, area[0].y, area[1].y);
  for (std::uint32_t i = 0; i < v; ++i) {
    if (done[i]) continue;
    for (std::uint32_t j = 0; j < v; ++j) {
      if (j == i || done[j]) continue;
      bool reach = p[i].x - t <= p[j].x && p[j].x < p[i].x + t && p[i].y - t <= p[j].y && p[j].y < p[i].y + t;
      if (axes == WeldAxes::XYZ) reach = reach && p[i].z - t <= p[j].z && p[j].z < p[i].z + t;
      if (!reach) continue;
      for (std::uint32_t f : users[j])
        for (int c = 0; c < 3; ++c)
          if (faces[f][c] == j) faces[f][c] = i;
      done[j] = true;
    }
  }
  return faces;
}

// The original indices of the vertices left, in order, for objects whose x marks each vertex's
// original index.
std::vector<int> Survivors(const mesh::MeshStore& mesh) {
  std::vector<int> out;
  for (std::uint32_t i = 0; i < mesh.vertex_count; ++i) out.push_back(static_cast<int>(mesh.vertices[i].x));
  return out;
}

// Two triangles far apart, (0, 2, 3) and (1, 4, 5); vertices 0 and 1 on screen at the positions
// given, the others far from everything. Object x marks each vertex's original index.
struct PairFixture {
  test::HeadlessSystem h;
  app::System& s = *h.system;
  std::vector<math::Vec3> screen;
  PairFixture(math::Vec3 screen0, math::Vec3 screen1) {
    std::vector<math::Vec3> object;
    for (int i = 0; i < 6; ++i) object.push_back({static_cast<float>(i), 0, 0});
    test::SetMesh(s.mesh, s.memory, object, {{{0, 2, 3}}, {{1, 4, 5}}});
    screen = {screen0, screen1, {300, 0, 0}, {0, 300, 0}, {-300, 0, 0}, {0, -300, 0}};
  }
};

TEST(WeldScreenVertices, ReachIsLowerInclusiveUpperExclusive) {
  struct Case {
    const char* name;
    math::Vec3 screen0, screen1;
    WeldAxes axes;
    math::PointF area_first, area_second;
    std::vector<int> survivors;
  };
  const std::vector<Case> cases = {
      // 3.9 apart: when vertex 0's turn comes, vertex 1 is within [0 - 4, 0 + 4): 1 merges into 0.
      {"3.9 apart", {0, 0, 0}, {3.9f, 0, 0}, WeldAxes::XYZ, kWideFirst, kWideSecond, {0, 2, 3, 4, 5}},
      // 4.0 apart: 4 < 0 + 4 fails, but on vertex 1's turn 4 - 4 <= 0 holds: 0 merges into 1.
      {"4.0 apart", {0, 0, 0}, {4.0f, 0, 0}, WeldAxes::XYZ, kWideFirst, kWideSecond, {1, 2, 3, 4, 5}},
      {"4.1 apart", {0, 0, 0}, {4.1f, 0, 0}, WeldAxes::XYZ, kWideFirst, kWideSecond, {0, 1, 2, 3, 4, 5}},
      {"4.0 apart in y", {0, 0, 0}, {0, 4.0f, 0}, WeldAxes::XY, kWideFirst, kWideSecond, {1, 2, 3, 4, 5}},
      {"3.9 apart, Z care off", {0, 0, 0}, {3.9f, 0, 0}, WeldAxes::XY, kWideFirst, kWideSecond, {0, 2, 3, 4, 5}},
      // Same screen position, 10 deeper: merged when depth is ignored, not when it counts.
      {"depth ignored", {5, 5, 0}, {5, 5, 10}, WeldAxes::XY, kWideFirst, kWideSecond, {0, 2, 3, 4, 5}},
      {"depth counts", {5, 5, 0}, {5, 5, 10}, WeldAxes::XYZ, kWideFirst, kWideSecond, {0, 1, 2, 3, 4, 5}},
      {"depth within t", {5, 5, 0}, {5, 5, 3.9f}, WeldAxes::XYZ, kWideFirst, kWideSecond, {0, 2, 3, 4, 5}},
      // Outside the TextureArea a vertex neither absorbs (vertex 0) nor is absorbed (vertex 1).
      {"absorber outside", {-1, 0, 0}, {1, 0, 0}, WeldAxes::XYZ, {0, -10}, {20, 10}, {0, 1, 2, 3, 4, 5}},
      {"absorbed outside", {19, 0, 0}, {20, 0, 0}, WeldAxes::XYZ, {0, -10}, {20, 10}, {0, 1, 2, 3, 4, 5}},
      {"corners swapped", {19, 0, 0}, {19.5f, 0, 0}, WeldAxes::XYZ, {20, 10}, {0, -10}, {0, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    PairFixture f(c.screen0, c.screen1);
    WeldScreenVertices(f.s.mesh, f.s.services, f.screen.data(), 4.0f, c.axes, c.area_first, c.area_second);
    EXPECT_EQ(Survivors(f.s.mesh), c.survivors) << c.name;
    const std::uint32_t vertices_left = f.s.mesh.vertex_count;
    for (std::uint32_t k = 0; k < f.s.mesh.face_count; ++k)
      for (int corner = 0; corner < 3; ++corner) ASSERT_LT(f.s.mesh.faces[k][corner], vertices_left) << c.name;
  }
}

TEST(WeldObjectVertices, AMergedAbsorberKeepsWhatItGainedUnlessTheFaceHeldItToo) {
  //   x:  v2=-2   v0=0   v1=4      (t = 4, one axis of interest; the rest far away)
  // Vertex 0 takes vertex 2; then vertex 1 (4 - 4 <= 0) takes vertex 0 through the faces that
  // used 0 when the weld began. F1 gained 0 from vertex 2 and keeps it; F2 held 0 and 2, so both
  // of its corners (now 0 and 0) become 1.
  test::MeshServices s;
  std::vector<math::Vec3> p = {{0, 0, 0}, {4, 0, 0}, {-2, 0, 0}};
  for (int k = 3; k < 10; ++k) p.push_back({100.0f * k, 0, 0});
  test::SetMesh(s.mesh, s.memory, p, {{{0, 3, 4}}, {{2, 5, 6}}, {{0, 2, 7}}, {{1, 8, 9}}});
  std::vector<math::Vec3> copy = p;
  WeldObjectVertices(s.mesh, s.services, 4.0f, WeldAxes::XYZ, copy.data());
  EXPECT_EQ(test::FacesOf(s.mesh), (std::vector<mesh::Face>{{{1, 3, 4}}, {{0, 5, 6}}, {{1, 1, 7}}, {{1, 8, 9}}}));
  EXPECT_EQ(s.mesh.vertex_count, 10u);  // the object source leaves the removal to its caller
  EXPECT_EQ(s.progress.last(), "Remove redundant vertices ..");
}

TEST(WeldScreenVertices, UnusedVerticesDroppedFirstKeepScreenPositionsAligned) {
  // Vertex 0 is unused. Vertex 2 lies 2 from vertex 1 and merges into it; vertex 3 is 6 from
  // vertex 1. Had the screen positions not moved with the removal of vertex 0, old vertex 3
  // would sit at 52 and merge into old vertex 2 at 50 instead.
  test::MeshServices s;
  std::vector<math::Vec3> object;
  for (int i = 0; i < 7; ++i) object.push_back({static_cast<float>(i), 0, 0});
  test::SetMesh(s.mesh, s.memory, object, {{{1, 3, 4}}, {{2, 5, 6}}});
  math::Vec3 screen[7] = {{0, 0, 0}, {50, 0, 0}, {52, 0, 0}, {56, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}};
  WeldScreenVertices(s.mesh, s.services, screen, 4.0f, WeldAxes::XYZ, kWideFirst, kWideSecond);
  EXPECT_EQ(s.mesh.vertex_count, 5u);
  EXPECT_EQ(Survivors(s.mesh), (std::vector<int>{1, 3, 4, 5, 6}));
  EXPECT_EQ(test::FacesOf(s.mesh), (std::vector<mesh::Face>{{{0, 1, 2}}, {{0, 3, 4}}}));
}

TEST(WeldVertices, SameMergesAsThePairwiseLoopOnRandomObjects) {
  int compared = 0, merged_total = 0;
  for (std::uint32_t seed = 1; seed <= 2; ++seed)
    for (int spread = 0; spread < 3; ++spread)
      for (WeldAxes axes : {WeldAxes::XY, WeldAxes::XYZ})
        for (float t : {1.0f, 2.0f, 4.0f}) {
          // 0: a coarse lattice (ties at exactly t), 1: anywhere in a box, 2: the box with a few
          // far outliers, so that the cells are kept in a table by key instead of a dense array.
          const bool lattice = spread == 0;
          test::Generated soup = test::RandomSoup(seed, 1500, 2500, lattice, lattice ? 16.0f : 40.0f);
          if (spread == 2)
            for (std::uint32_t k = 0; k < 1500; k += 300) soup.vertices[k] = {1e5f * (k % 600 ? 1 : -1), -3e4f, 7e4f};
          // The clean-up that both sides start from: faces compacted, unused vertices dropped.
          test::MeshServices s;
          test::SetMesh(s.mesh, s.memory, soup.vertices, soup.faces);
          CompactFaces(s.mesh, s.services);
          RemoveUnusedVertices(s.mesh, s.services, nullptr);
          const std::vector<math::Vec3> positions = test::VerticesOf(s.mesh);
          const std::vector<mesh::Face> start = test::FacesOf(s.mesh);

          // Object source: the faces right after the merges.
          std::vector<math::Vec3> copy = positions;
          WeldObjectVertices(s.mesh, s.services, t, axes, copy.data());
          const std::vector<mesh::Face> expected = PairwiseWeld(start, positions, t, axes, nullptr);
          ASSERT_EQ(test::FacesOf(s.mesh), expected) << seed << spread << static_cast<int>(axes) << t;
          for (std::size_t k = 0; k < start.size(); ++k) merged_total += !(expected[k] == start[k]);

          // Screen source with an area that cuts the object: faces after the final removal.
          test::SetMesh(s.mesh, s.memory, positions, start);
          std::vector<math::Vec3> screen = positions;
          const math::PointF area[2] = {{lattice ? 12.0f : 30.0f, 2.0f}, {3.0f, lattice ? 14.0f : 35.0f}};
          WeldScreenVertices(s.mesh, s.services, screen.data(), t, axes, area[0], area[1]);
          const std::vector<mesh::Face> screen_faces = test::FacesOf(s.mesh);
          test::SetMesh(s.mesh, s.memory, positions, PairwiseWeld(start, positions, t, axes, area));
          RemoveUnusedVertices(s.mesh, s.services, nullptr);
          ASSERT_EQ(screen_faces, test::FacesOf(s.mesh)) << "screen " << seed << spread << t;
          ++compared;
        }
  EXPECT_EQ(compared, 36);
  EXPECT_GT(merged_total, 20000) << merged_total;  // the objects really exercise merging
}

TEST(RemoveRedundantVerticesCommand, ToleranceAndAxesFromThePanelRefreshOnlyWhenVChanges) {
  //  0 (0,0) --- 1 (30,0)        two faces (0, 1, 2) and (0, 2, 3); vertex 3 at a distance d
  //  |  \        |               from vertex 2 at (30, 30), 20 deeper
  //  3 ----------2 (30,30)
  struct Case {
    const char* name;
    std::uint8_t tolerance_state;  // "set ap tol": t = 2 (state + 1)
    std::uint8_t z_care;           // "Z rdu care"
    float distance;
    bool merged;
  };
  const std::vector<Case> cases = {
      {"initial t = 4, 3.9 apart, depth counts", 1, 1, 3.9f, false},
      {"t = 4 on x and y only", 1, 0, 3.9f, true},
      {"t = 4, 4.0 apart", 1, 0, 4.0f, true},  // vertex 3 takes vertex 2 on its own turn
      {"t = 4, 4.1 apart", 1, 0, 4.1f, false},
      {"t = 24 reaches the depth too", 11, 1, 3.9f, true},
      {"t = 18 does not", 8, 1, 3.9f, false},
  };
  for (const Case& c : cases) {
    test::HeadlessSystem h;
    app::System& s = *h.system;
    s.view.texture_area_first = kWideFirst;
    s.view.texture_area_second = kWideSecond;
    s.panel.SetState(app::Button::SetApTol, c.tolerance_state);
    s.panel.SetState(app::Button::ZRduCare, c.z_care);
    test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(4), {{{0, 1, 2}}, {{0, 2, 3}}});
    test::SetDrawn(s, {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {30 - c.distance, 30, 20}});
    s.mesh.edge_count = 77;  // the refresh, when it runs, sets the real count
    s.panel.pending_command = static_cast<std::uint16_t>(app::Button::RmRedVer);
    app::RunPendingCommand(s);
    EXPECT_EQ(s.mesh.vertex_count, c.merged ? 3u : 4u) << c.name;
    EXPECT_EQ(s.mesh.face_count, c.merged ? 1u : 2u) << c.name;  // (0, 2, 2) is dropped by the refresh
    EXPECT_EQ(s.mesh.edge_count, c.merged ? 3u : 77u) << c.name;
  }
}

}  // namespace
}  // namespace varnel::meshops
