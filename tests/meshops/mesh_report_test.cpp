// MeasureMesh on drawn solids: each figure follows from the solid's shape.

#include "meshops/mesh_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "meshops/surface_fixtures.h"

namespace varnel::meshops {
namespace {

using test::Generated;

struct Expected {
  std::uint32_t vertices, edges, faces, components, boundary_edges;
  std::optional<std::uint32_t> holes;
  std::uint32_t non_manifold_edges, non_manifold_vertices;
  std::optional<bool> watertight, oriented;
  std::int64_t euler;
  std::optional<std::int64_t> genus;
  double area;
  std::optional<double> volume;
  std::uint32_t duplicates, degenerate;
};

TEST(MeshReport, FiguresOfDrawnSolids) {
  struct Case {
    const char* name;
    Generated object;
    Expected e;
  };
  const std::vector<Case> cases = {
      // 8 corners, 12 sides' edges and 6 diagonals, 12 faces: the sphere's 2; side 2.
      {"cube", test::CubeOf(1), {8, 18, 12, 1, 0, 0, 0, 0, true, true, 2, 0, 24, 8, 0, 0}},
      // The +x side gone with its diagonal: its 4 edges are the boundary of one hole.
      {"cube with one side missing", test::OpenCube(),
       {8, 17, 10, 1, 4, 1, 0, 0, false, true, 1, std::nullopt, 5, std::nullopt, 0, 0}},
      // Split at every side's corners, and still the same closed surface.
      {"cube split at its sides", test::SplitCube(), {8, 18, 12, 1, 0, 0, 0, 0, true, true, 2, 0, 24, 8, 0, 0}},
      // 12 x 6 quads: V = 72, E = 3 V, F = 2 V, so V - E + F = 0 and the genus is 1.
      {"torus", test::OutwardTorus(12, 6), {72, 216, 144, 1, 0, 0, 0, 0, true, true, 0, 1, -1, -1, 0, 0}},
      // The edge x = y = 0.5 is the edge of four faces; the cubes are one set of faces through it.
      {"two cubes sharing an edge", test::Joined(test::CubeOf(0.5f), test::CubeOf(0.5f, {1, 1, 0})),
       {14, 35, 24, 1, 0, std::nullopt, 1, 0, false, false, 3, std::nullopt, 12, std::nullopt, 0, 0}},
      // Sharing only a corner: two fans at it, two components, both closed.
      {"two cubes sharing a corner", test::Joined(test::CubeOf(0.5f), test::CubeOf(0.5f, {1, 1, 1})),
       {15, 36, 24, 2, 0, std::nullopt, 0, 1, true, true, 3, std::nullopt, 12, 2, 0, 0}},
      // Every edge of four faces, every face twice, and no edge used once each way.
      {"cube with every face twice", test::Doubled(test::CubeOf(1)),
       {8, 18, 24, 1, 0, std::nullopt, 18, 0, false, false, 14, std::nullopt, 48, std::nullopt, 12, 0}},
      // A face on one point (no edge) and a face on a line (three boundary edges): zero area
      // both, and two fans at the point that the faces share only there.
      {"degenerate faces", Generated{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{{0, 0, 0}}, {{0, 1, 2}}}},
       {3, 3, 2, 2, 3, std::nullopt, 0, 1, false, true, 2, std::nullopt, 0, std::nullopt, 0, 2}},
      {"empty", Generated{}, {0, 0, 0, 0, 0, 0, 0, 0, std::nullopt, std::nullopt, 0, std::nullopt, 0, std::nullopt, 0, 0}},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(c.object);
    const MeshReport r = MeasureMesh(t.mesh, t.services, 4);
    const Expected& e = c.e;
    EXPECT_EQ(r.vertices, e.vertices) << c.name;
    EXPECT_EQ(r.edges, e.edges) << c.name;
    EXPECT_EQ(r.faces, e.faces) << c.name;
    EXPECT_EQ(r.components, e.components) << c.name;
    EXPECT_EQ(r.boundary_edges, e.boundary_edges) << c.name;
    EXPECT_EQ(r.holes, e.holes) << c.name;
    EXPECT_EQ(r.non_manifold_edges, e.non_manifold_edges) << c.name;
    EXPECT_EQ(r.non_manifold_vertices, e.non_manifold_vertices) << c.name;
    EXPECT_EQ(r.watertight, e.watertight) << c.name;
    EXPECT_EQ(r.oriented, e.oriented) << c.name;
    EXPECT_EQ(r.euler_characteristic, e.euler) << c.name;
    EXPECT_EQ(r.genus, e.genus) << c.name;
    // A negative expectation: the figure is checked for being positive only (the torus's
    // polygonal area and volume have no short closed form).
    if (e.area >= 0) {
      EXPECT_NEAR(r.surface_area, e.area, 1e-9 * (1 + e.area)) << c.name;
    } else {
      EXPECT_GT(r.surface_area, 0) << c.name;
    }
    EXPECT_EQ(r.volume.has_value(), e.volume.has_value()) << c.name;
    if (r.volume && e.volume) {
      if (*e.volume >= 0) {
        EXPECT_NEAR(*r.volume, *e.volume, 1e-9 * (1 + *e.volume)) << c.name;
      } else {
        EXPECT_GT(*r.volume, 0) << c.name;
      }
    }
    EXPECT_EQ(r.duplicate_faces, e.duplicates) << c.name;
    EXPECT_EQ(r.degenerate_faces, e.degenerate) << c.name;
  }
}

TEST(MeshReport, AreaAndVolumeComeInTheLengthScaleAndTheVolumeIsSigned) {
  struct Case {
    const char* name;
    bool inward;
    double length_scale;
    double area, volume;
  };
  const std::vector<Case> cases = {
      {"outward, as stored", false, 1, 24, 8},
      {"outward, lengths x 10", false, 10, 2400, 8000},
      {"inward: the volume is negative", true, 1, 24, -8},
  };
  for (const Case& c : cases) {
    Generated g = test::CubeOf(1);
    if (c.inward)
      for (mesh::Face& f : g.faces) std::swap(f[1], f[2]);
    test::SurfaceFixture t(g);
    const MeshReport r = MeasureMesh(t.mesh, t.services, 1, c.length_scale);
    EXPECT_NEAR(r.surface_area, c.area, 1e-9 * c.area) << c.name;
    ASSERT_TRUE(r.volume.has_value()) << c.name;
    EXPECT_NEAR(*r.volume, c.volume, 1e-9 * std::abs(c.volume)) << c.name;
  }
}

TEST(MeshReport, OneWorkerAndManyGiveTheSameFigures) {
  test::SurfaceFixture t(test::OutwardTorus(200, 100));
  const MeshReport one = MeasureMesh(t.mesh, t.services, 1);
  const MeshReport many = MeasureMesh(t.mesh, t.services, 8);
  EXPECT_EQ(one.edges, many.edges);
  EXPECT_EQ(one.genus, many.genus);
  EXPECT_EQ(one.surface_area, many.surface_area);
  EXPECT_EQ(one.volume, many.volume);
  EXPECT_EQ(t.progress.last(), "Mesh report ..");
  EXPECT_EQ(t.progress.cleared(), 2u);
}

}  // namespace
}  // namespace varnel::meshops
