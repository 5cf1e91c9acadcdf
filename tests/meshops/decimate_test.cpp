// Decimate: fewer faces, the surface still closed, the boundary where it was.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "meshops/mesh_report.h"
#include "meshops/repairs.h"
#include "meshops/surface_fixtures.h"

namespace varnel::meshops {
namespace {

using test::Generated;

// A square grid of n x n quads near the plane z = 0, waved along both sides so that no three
// vertices lie on a line: an open sheet.
Generated Sheet(std::uint32_t n) {
  Generated g;
  for (std::uint32_t j = 0; j <= n; ++j)
    for (std::uint32_t i = 0; i <= n; ++i)
      g.vertices.push_back({static_cast<float>(i) / n, static_cast<float>(j) / n, 0.02f * std::sin(9.0f * i / n + 1) * std::cos(7.0f * j / n + 0.5f)});
  for (std::uint32_t j = 0; j < n; ++j)
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t a = j * (n + 1) + i;
      g.faces.push_back({{a, a + 1, a + n + 2}});
      g.faces.push_back({{a, a + n + 2, a + n + 1}});
    }
  return g;
}

// The positions on the boundary edges of the object.
std::set<std::tuple<float, float, float>> BoundaryPositions(const MeshStore& mesh) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
  for (std::uint32_t f = 0; f < mesh.face_count; ++f)
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t a = mesh.faces[f][k], b = mesh.faces[f][(k + 1) % 3];
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  std::set<std::tuple<float, float, float>> out;
  for (const auto& [edge, n] : uses)
    if (n == 1)
      for (std::uint32_t v : {edge.first, edge.second})
        out.insert({mesh.vertices[v].x, mesh.vertices[v].y, mesh.vertices[v].z});
  return out;
}

TEST(Decimate, ReachesTheRatioAndKeepsTheSurfaceWhole) {
  struct Case {
    const char* name;
    Generated given;
    double ratio;
  };
  const std::vector<Case> cases = {
      {"sphere to a half", test::Sphere(32, 64), 0.5},
      {"sphere to a tenth", test::Sphere(32, 64), 0.1},
      {"torus to a quarter", test::OutwardTorus(64, 32), 0.25},
      {"open sheet to a quarter", Sheet(40), 0.25},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(c.given);
    const MeshReport before = MeasureMesh(t.mesh, t.services, 1);
    const auto boundary = BoundaryPositions(t.mesh);
    const DecimateResult r = Decimate(t.mesh, t.services, c.ratio);
    EXPECT_EQ(r.faces_before, c.given.faces.size()) << c.name;
    EXPECT_EQ(r.faces_after, t.mesh.face_count) << c.name;
    // Collapses remove two faces at a time; the last may stop a little short.
    EXPECT_LE(t.mesh.face_count, c.ratio * c.given.faces.size() * 1.05 + 2) << c.name;
    EXPECT_GT(r.error, 0.0f) << c.name;
    const MeshReport after = MeasureMesh(t.mesh, t.services, 1);
    EXPECT_EQ(after.watertight, before.watertight) << c.name;
    EXPECT_EQ(after.oriented, true) << c.name;
    EXPECT_EQ(after.genus, before.genus) << c.name;
    EXPECT_EQ(after.boundary_edges > 0, before.boundary_edges > 0) << c.name;
    EXPECT_EQ(BoundaryPositions(t.mesh), boundary) << c.name << ": the border stays where it was";
    if (before.volume && after.volume) {
      EXPECT_NEAR(*after.volume, *before.volume, 0.05 * *before.volume) << c.name;
    }
  }
}

TEST(Decimate, LeavesTheObjectAloneWhenNoFaceCanGo) {
  struct Case {
    const char* name;
    double ratio;
  };
  for (const Case& c : std::vector<Case>{{"ratio 1", 1.0}, {"ratio 0", 0.0}, {"the border holds every vertex", 0.5}}) {
    // Every vertex of a sheet of one quad is on its border.
    test::SurfaceFixture t(Sheet(1));
    const DecimateResult r = Decimate(t.mesh, t.services, c.ratio);
    EXPECT_EQ(r.faces_after, 2u) << c.name;
    EXPECT_EQ(test::FacesOf(t.mesh), Sheet(1).faces) << c.name;
  }
}

}  // namespace
}  // namespace varnel::meshops
