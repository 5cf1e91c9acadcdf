// FileUnits: the fits and view steps composed into one map from the file to the fitted object,
// kept through refreshes and the history.

#include "mesh/file_units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../meshops/surface_fixtures.h"
#include "mesh/mesh_history.h"
#include "meshops/mesh_report.h"
#include "meshops/refresh.h"

namespace varnel::mesh {
namespace {

math::Vec3 Mapped(const FileUnits& u, const math::Vec3& p) {
  const double x = p.x * u.linear[0] + p.y * u.linear[3] + p.z * u.linear[6] + u.offset[0];
  const double y = p.x * u.linear[1] + p.y * u.linear[4] + p.z * u.linear[7] + u.offset[1];
  const double z = p.x * u.linear[2] + p.y * u.linear[5] + p.z * u.linear[8] + u.offset[2];
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

TEST(FileUnits, RefreshesComposeEveryFitAndTheFiguresComeInTheFilesUnits) {
  struct Case {
    const char* name;
    float half;
    math::Vec3 centre;
    int refreshes;
  };
  const std::vector<Case> cases = {
      {"a cube of side 100 off the origin", 50, {100, -20, 7}, 1},
      {"refitted three times", 50, {100, -20, 7}, 3},
      {"a small one", 0.001f, {0, 0, 0.002f}, 2},
  };
  for (const Case& c : cases) {
    const test::Generated cube = test::CubeOf(c.half, c.centre);
    test::SurfaceFixture t(cube);
    for (int i = 0; i < c.refreshes; ++i)
      meshops::RefreshDerived(t.mesh, t.services, {}, meshops::RefreshMode::Full);
    const FileUnits& u = t.mesh.file_units;
    EXPECT_NEAR(u.scale, 1 / c.half, 1e-6 / c.half) << c.name;
    // The faces were reordered by chunk, not the vertices: vertex v is still the file's vertex v.
    for (std::uint32_t v = 0; v < t.mesh.vertex_count; ++v) {
      const math::Vec3 m = Mapped(u, cube.vertices[v]), f = t.mesh.vertices[v];
      EXPECT_NEAR(m.x, f.x, 1e-6) << c.name;
      EXPECT_NEAR(m.y, f.y, 1e-6) << c.name;
      EXPECT_NEAR(m.z, f.z, 1e-6) << c.name;
    }
    const double side = 2.0 * c.half;
    const meshops::MeshReport r = meshops::MeasureMesh(t.mesh, t.services, 1, u.FileLength());
    EXPECT_NEAR(r.surface_area, 6 * side * side, 1e-5 * 6 * side * side) << c.name;
    EXPECT_NEAR(r.volume.value_or(0), side * side * side, 1e-5 * side * side * side) << c.name;
  }
}

TEST(FileUnits, AViewStepTurnsScalesAndMovesTheMap) {
  FileUnits u;
  u.ComposeFit({1, 2, 3}, 0.5);
  // A quarter turn about z (x -> y, y -> -x), zoom 4, then the view centre.
  const math::Mat3 turn{{0, 4, 0, -4, 0, 0, 0, 0, 4}};
  u.ComposeTransform(turn, 4, {100, 50, 0});
  EXPECT_DOUBLE_EQ(u.scale, 2);
  EXPECT_DOUBLE_EQ(u.FileLength(), 0.5);
  // (3, 2, 3): fitted (1, 0, 0), turned and zoomed (0, 4, 0), centred (100, 54, 0).
  EXPECT_EQ(Mapped(u, {3, 2, 3}), (math::Vec3{100, 54, 0}));
}

TEST(FileUnits, TheHistoryGivesBackTheUnitsWithTheObject) {
  test::SurfaceFixture t(test::CubeOf(10));
  meshops::RefreshDerived(t.mesh, t.services, {}, meshops::RefreshMode::Full);
  const FileUnits first = t.mesh.file_units;
  mesh::MeshHistory history(1u << 26);
  ASSERT_TRUE(history.Begin("refit", t.mesh, t.memory));
  // The object grows to twice its size and is fitted again: the map halves.
  for (std::uint32_t v = 0; v < t.mesh.vertex_count; ++v)
    t.mesh.vertices[v] = {2 * t.mesh.vertices[v].x, 2 * t.mesh.vertices[v].y, 2 * t.mesh.vertices[v].z};
  meshops::RefreshDerived(t.mesh, t.services, {}, meshops::RefreshMode::Full);
  EXPECT_NEAR(t.mesh.file_units.scale, first.scale / 2, 1e-9);
  ASSERT_TRUE(history.Commit(t.mesh));
  ASSERT_TRUE(history.Undo(t.mesh));
  EXPECT_EQ(t.mesh.file_units, first);
  ASSERT_TRUE(history.Redo(t.mesh));
  EXPECT_NEAR(t.mesh.file_units.scale, first.scale / 2, 1e-9);
}

}  // namespace
}  // namespace varnel::mesh
