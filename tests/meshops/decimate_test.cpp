// Decimate: fewer faces, the surface still closed and sound (no face of zero area or turned in,
// nothing folded or non-manifold), the boundary where it was.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "meshops/face_area.h"
#include "meshops/mesh_report.h"
#include "meshops/repairs.h"
#include "meshops/surface_fixtures.h"

namespace varnel::meshops {
namespace {

using test::Generated;

// A square grid of n x n quads near the plane z = 0, its heights given by height(x, y): an open
// sheet.
template <class Height>
Generated Sheet(std::uint32_t n, Height height) {
  Generated g;
  for (std::uint32_t j = 0; j <= n; ++j)
    for (std::uint32_t i = 0; i <= n; ++i) {
      const float x = static_cast<float>(i) / n, y = static_cast<float>(j) / n;
      g.vertices.push_back({x, y, height(x, y)});
    }
  for (std::uint32_t j = 0; j < n; ++j)
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t a = j * (n + 1) + i;
      g.faces.push_back({{a, a + 1, a + n + 2}});
      g.faces.push_back({{a, a + n + 2, a + n + 1}});
    }
  return g;
}

// Waved along both sides, so that no three vertices lie on a line.
Generated WavedSheet(std::uint32_t n) {
  return Sheet(n, [](float x, float y) { return 0.02f * std::sin(9.0f * x + 1) * std::cos(7.0f * y + 0.5f); });
}

// The six sides of the unit cube, each a grid of n x n quads, wound outwards: flat regions whose
// rows and columns are straight lines.
Generated GridCube(std::uint32_t n) {
  Generated g;
  auto vertex = [&](math::Vec3 p) {
    for (std::uint32_t v = 0; v < g.vertices.size(); ++v)
      if (g.vertices[v].x == p.x && g.vertices[v].y == p.y && g.vertices[v].z == p.z) return v;
    g.vertices.push_back(p);
    return static_cast<std::uint32_t>(g.vertices.size() - 1);
  };
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side)
      for (std::uint32_t j = 0; j < n; ++j)
        for (std::uint32_t i = 0; i < n; ++i) {
          auto at = [&](std::uint32_t u, std::uint32_t v) {
            const float s = static_cast<float>(u) / n, t = static_cast<float>(v) / n, w = static_cast<float>(side);
            return vertex(axis == 0 ? math::Vec3{w, s, t} : axis == 1 ? math::Vec3{t, w, s} : math::Vec3{s, t, w});
          };
          const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
          if (side == 1) {
            g.faces.push_back({{a, b, c}});
            g.faces.push_back({{a, c, d}});
          } else {
            g.faces.push_back({{a, c, b}});
            g.faces.push_back({{a, d, c}});
          }
        }
  return g;
}

// The positions on the boundary edges of the object.
std::set<std::tuple<float, float, float>> BoundaryPositions(const mesh::MeshStore& mesh) {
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

// Outward directions at a point of the closed test objects: the sphere's and the cube's from
// their centres, the torus's from its main circle (radius 2).
math::Vec3 FromOrigin(math::Vec3 p) { return p; }
math::Vec3 FromCubeCentre(math::Vec3 p) { return {p.x - 0.5f, p.y - 0.5f, p.z - 0.5f}; }
math::Vec3 FromMainCircle(math::Vec3 p) {
  const float r = std::hypot(p.x, p.y);
  return {p.x - 2 * p.x / r, p.y - 2 * p.y / r, p.z};
}

// The faces whose normal points inwards at their centre.
std::uint32_t FacesTurnedIn(const mesh::MeshStore& mesh, math::Vec3 (*outward)(math::Vec3)) {
  std::uint32_t n = 0;
  for (std::uint32_t f = 0; f < mesh.face_count; ++f) {
    const math::Vec3 a = mesh.vertices[mesh.faces[f][0]], b = mesh.vertices[mesh.faces[f][1]], c = mesh.vertices[mesh.faces[f][2]];
    const TwiceArea normal = FaceAreaVector(a, b, c);
    const math::Vec3 out = outward({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3});
    n += normal.x * out.x + normal.y * out.y + normal.z * out.z <= 0;
  }
  return n;
}

TEST(Decimate, ReachesTheRatioAndKeepsTheSurfaceWhole) {
  struct Case {
    const char* name;
    Generated given;
    double ratio;
    enum { kCurved, kFlat, kEither } deviation = kCurved;  // flat: collapses within a plane deviate by nothing
    math::Vec3 (*outward)(math::Vec3) = nullptr;  // for a closed object: no face may end up turned in
  };
  // Flat sheets, sheets whose columns are straight lines or that fold along a crease, and the
  // regular grid of a large torus: collapses taken without the link condition, or through a
  // face of zero area, leave such faces there, fins folded flat, pinched edges and faces turned
  // over.
  const Generated straight_columns = Sheet(100, [](float x, float) { return 0.02f * std::sin(9.0f * x + 1); });
  const Generated crease = Sheet(40, [](float x, float) { return std::fabs(x - 0.5f); });
  const std::vector<Case> cases = {
      {"sphere to a half", test::Sphere(32, 64), 0.5, Case::kCurved, FromOrigin},
      {"sphere to a tenth", test::Sphere(32, 64), 0.1, Case::kCurved, FromOrigin},
      {"torus to a quarter", test::OutwardTorus(64, 32), 0.25, Case::kCurved, FromMainCircle},
      {"regular torus of 160 000 faces to a tenth", test::OutwardTorus(400, 200), 0.1, Case::kCurved, FromMainCircle},
      {"waved sheet to a quarter", WavedSheet(40), 0.25},
      // Collapses along the straight columns deviate by nothing, or by rounding.
      {"straight-column sheet to a half", straight_columns, 0.5, Case::kEither},
      {"straight-column sheet to a tenth", straight_columns, 0.1, Case::kEither},
      {"flat sheet to a quarter", Sheet(40, [](float, float) { return 0.0f; }), 0.25, Case::kFlat},
      {"creased sheet to a tenth", crease, 0.1, Case::kEither},
      {"cube of flat grids to a quarter", GridCube(10), 0.25, Case::kFlat, FromCubeCentre},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(c.given);
    const MeshReport before = MeasureMesh(t.mesh, t.services, 1);
    const auto boundary = BoundaryPositions(t.mesh);
    const DecimateResult r = Decimate(t.mesh, t.services, 2, c.ratio);
    EXPECT_EQ(r.faces_before, c.given.faces.size()) << c.name;
    EXPECT_EQ(r.faces_after, t.mesh.face_count) << c.name;
    // Collapses remove two faces at a time; the last may stop a little short.
    EXPECT_LE(t.mesh.face_count, c.ratio * c.given.faces.size() * 1.05 + 2) << c.name;
    if (c.deviation == Case::kFlat) {
      EXPECT_EQ(r.error, 0.0f) << c.name;
    } else if (c.deviation == Case::kCurved) {
      EXPECT_GT(r.error, 0.0f) << c.name;
    }
    const MeshReport after = MeasureMesh(t.mesh, t.services, 1);
    EXPECT_EQ(after.degenerate_faces, 0u) << c.name;
    EXPECT_EQ(after.duplicate_faces, 0u) << c.name;
    EXPECT_EQ(after.non_manifold_edges, 0u) << c.name;
    EXPECT_EQ(after.non_manifold_vertices, 0u) << c.name;
    EXPECT_EQ(after.watertight, before.watertight) << c.name;
    EXPECT_EQ(after.oriented, true) << c.name;
    EXPECT_EQ(after.genus, before.genus) << c.name;
    EXPECT_EQ(after.components, before.components) << c.name;
    EXPECT_EQ(BoundaryPositions(t.mesh), boundary) << c.name << ": the border stays where it was";
    EXPECT_NEAR(after.surface_area, before.surface_area, (c.deviation == Case::kFlat ? 1e-5 : 0.05) * before.surface_area) << c.name;
    if (before.volume && after.volume) {
      EXPECT_NEAR(*after.volume, *before.volume, 0.05 * *before.volume) << c.name;
    }
    if (c.outward) {
      EXPECT_EQ(FacesTurnedIn(t.mesh, c.outward), 0u) << c.name;
    }
  }
}

TEST(Decimate, ASmallClosedObjectStaysClosedAndNeverEmpty) {
  struct Case {
    const char* name;
    Generated given;
    double ratio;
    std::uint32_t faces;  // reached
  };
  // Collapses without the link condition would end the cube in two faces back to back, or
  // none; a closed object stops at a tetrahedron.
  Generated tetrahedron;
  tetrahedron.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  tetrahedron.faces = {{{0, 2, 1}}, {{0, 1, 3}}, {{0, 3, 2}}, {{1, 2, 3}}};
  const std::vector<Case> cases = {
      {"cube to a half", test::CubeOf(1), 0.5, 6},
      {"cube to a quarter", test::CubeOf(1), 0.25, 4},
      {"cube to a hundredth", test::CubeOf(1), 0.01, 4},
      {"coarse sphere to a hundredth", test::Sphere(8, 16), 0.01, 4},
      {"tetrahedron to a half: unchanged", tetrahedron, 0.5, 4},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(c.given);
    const DecimateResult r = Decimate(t.mesh, t.services, 1, c.ratio);
    EXPECT_EQ(r.faces_after, c.faces) << c.name;
    const MeshReport after = MeasureMesh(t.mesh, t.services, 1);
    EXPECT_EQ(after.watertight, true) << c.name;
    EXPECT_EQ(after.genus, 0) << c.name;
    EXPECT_EQ(after.duplicate_faces, 0u) << c.name;
    ASSERT_TRUE(after.volume.has_value()) << c.name;
    EXPECT_GT(*after.volume, 0.0) << c.name;
  }
}

TEST(Decimate, LeavesTheObjectAloneWhenNoFaceCanGo) {
  struct Case {
    const char* name;
    Generated given;
    double ratio;
  };
  Generated tetrahedron;
  tetrahedron.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  tetrahedron.faces = {{{0, 2, 1}}, {{0, 1, 3}}, {{0, 3, 2}}, {{1, 2, 3}}};
  const std::vector<Case> cases = {
      {"ratio 1", WavedSheet(1), 1.0},
      {"ratio 0", WavedSheet(1), 0.0},
      // Every vertex of a sheet of one quad is on its border.
      {"the border holds every vertex", WavedSheet(1), 0.5},
      // Each corner is three vertices, one per side: seams, which stay.
      {"a cube split at its seams", test::SplitCube(), 0.5},
      {"a tetrahedron", tetrahedron, 0.5},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(c.given);
    const DecimateResult r = Decimate(t.mesh, t.services, 2, c.ratio);
    EXPECT_EQ(r.faces_after, c.given.faces.size()) << c.name;
    EXPECT_EQ(test::FacesOf(t.mesh), c.given.faces) << c.name;
  }
}

}  // namespace
}  // namespace varnel::meshops
