// PlanHoleFill and ApplyHoleFill: boundary loops closed up to a size, wound with their neighbours,
// never through an edge the object already has.

#include <gtest/gtest.h>

#include "meshops/mesh_report.h"
#include "meshops/repairs.h"
#include "meshops/surface_fixtures.h"

namespace varnel::meshops {
namespace {

using test::Generated;

// The sphere without the fan around its south pole: a hole of `columns` edges.
Generated SphereWithoutSouthCap(std::uint32_t rows, std::uint32_t columns) {
  Generated g = test::Sphere(rows, columns);
  g.faces.erase(g.faces.begin(), g.faces.begin() + columns);
  return g;
}

//        e             A square pyramid without its base a b c d: a hole of 4 edges. The
//      / | \           tetrahedra on (a, c, p, q) and (b, d, r, s) each hold one of the hole's
//    a---|--b          diagonals, which a closing face may not add a third time.
//    |   |  |
//    d------c
Generated PyramidWithDiagonals(bool ac, bool bd) {
  Generated g{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}}, {}};
  const std::uint32_t a = 0, b = 1, c = 2, d = 3, e = 4;
  g.faces = {{{a, b, e}}, {{b, c, e}}, {{c, d, e}}, {{d, a, e}}};
  auto tetrahedron = [&](std::uint32_t x, std::uint32_t y, math::Vec3 p, math::Vec3 q) {
    const auto i = static_cast<std::uint32_t>(g.vertices.size());
    g.vertices.push_back(p);
    g.vertices.push_back(q);
    for (mesh::Face f : {mesh::Face{{x, y, i}}, mesh::Face{{y, x, i + 1}}, mesh::Face{{x, i, i + 1}}, mesh::Face{{y, i + 1, i}}}) g.faces.push_back(f);
  };
  if (ac) tetrahedron(a, c, {0.5f, 0.5f, -1}, {0.6f, 0.4f, -2});
  if (bd) tetrahedron(b, d, {0.5f, 0.5f, -3}, {0.4f, 0.6f, -4});
  return g;
}

TEST(FillHoles, ClosesTheLoopsUpToTheSizeAsked) {
  struct Case {
    const char* name;
    Generated given;
    std::uint32_t max_edges;
    std::uint32_t loops, filled, too_large, skipped, added;
    bool watertight_after;
  };
  const std::vector<Case> cases = {
      {"cube with one side missing", test::OpenCube(), 8, 1, 1, 0, 0, 2, true},
      {"a hole longer than the size", test::OpenCube(), 3, 1, 0, 1, 0, 0, false},
      {"a cap of 16 edges, size 32", SphereWithoutSouthCap(8, 16), 32, 1, 1, 0, 0, 14, true},
      {"a cap of 16 edges, size 8", SphereWithoutSouthCap(8, 16), 8, 1, 0, 1, 0, 0, false},
      // Longer than the exact triangulation takes: the ears.
      {"a cap of 300 edges, any size", SphereWithoutSouthCap(6, 300), 0, 1, 1, 0, 0, 298, true},
      {"one diagonal taken: the other serves", PyramidWithDiagonals(true, false), 8, 1, 1, 0, 0, 2, true},
      {"both diagonals taken: skipped", PyramidWithDiagonals(true, true), 8, 1, 0, 0, 1, 0, false},
      // Two open squares sharing a corner: the boundary passes the corner twice.
      {"a loop through one position twice",
       Generated{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}},
                 {{{0, 1, 2}}, {{0, 2, 3}}, {{2, 4, 5}}, {{2, 5, 6}}}},
       0, 1, 0, 0, 1, 0, false},
      {"closed: nothing to do", test::CubeOf(1), 0, 0, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(c.given);
    const HoleFillPlan plan = PlanHoleFill(t.mesh, t.services, 4, c.max_edges);
    EXPECT_EQ(test::FacesOf(t.mesh), c.given.faces) << c.name << ": the plan changes nothing";
    EXPECT_EQ(plan.loops, c.loops) << c.name;
    EXPECT_EQ(plan.filled, c.filled) << c.name;
    EXPECT_EQ(plan.too_large, c.too_large) << c.name;
    EXPECT_EQ(plan.skipped, c.skipped) << c.name;
    EXPECT_EQ(plan.face_count, c.added) << c.name;
    ApplyHoleFill(t.mesh, t.services, plan);
    ASSERT_EQ(t.mesh.face_count, c.given.faces.size() + c.added) << c.name;
    const MeshReport r = MeasureMesh(t.mesh, t.services, 1);
    EXPECT_EQ(r.watertight, c.watertight_after) << c.name;
    EXPECT_EQ(r.oriented, true) << c.name << ": the new faces wound like their neighbours";
    EXPECT_EQ(r.non_manifold_edges, 0u) << c.name;
  }
}

TEST(FillHoles, TheFilledCubeIsWholeAgainWithItsVolume) {
  test::SurfaceFixture t(test::OpenCube());
  ApplyHoleFill(t.mesh, t.services, PlanHoleFill(t.mesh, t.services, 1, 8));
  const MeshReport r = MeasureMesh(t.mesh, t.services, 1);
  EXPECT_EQ(r.boundary_edges, 0u);
  EXPECT_EQ(r.holes, 0u);
  EXPECT_EQ(r.genus, 0);
  ASSERT_TRUE(r.volume.has_value());
  EXPECT_NEAR(*r.volume, 1.0, 1e-12);
  EXPECT_NEAR(r.surface_area, 6.0, 1e-12);
  EXPECT_EQ(t.progress.last(), "Mesh report ..");
}

TEST(FillHoles, TakesTheTriangulationOfLeastArea) {
  // A square loop a b c d with d lifted to z = 2, closed below by a fan to e. Across a-c the two
  // faces have areas 0.5 and 1.5 (2 in all); across b-d, sqrt(5) / 2 each (2.236).
  //   d(z=2)--c
  //   |       |
  //   a-------b
  const Generated open{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}, {0.5f, 0.5f, -1}},
                       {{{1, 0, 4}}, {{2, 1, 4}}, {{3, 2, 4}}, {{0, 3, 4}}}};
  test::SurfaceFixture t(open);
  const HoleFillPlan plan = PlanHoleFill(t.mesh, t.services, 1, 0);
  ASSERT_EQ(plan.face_count, 2u);
  for (std::uint32_t f = 0; f < 2; ++f) {
    const mesh::Face face = plan.faces[f];
    const bool has_a = face[0] == 0 || face[1] == 0 || face[2] == 0, has_c = face[0] == 2 || face[1] == 2 || face[2] == 2;
    EXPECT_TRUE(has_a && has_c) << "face " << f << " lies across a-c";
  }
}

}  // namespace
}  // namespace varnel::meshops
