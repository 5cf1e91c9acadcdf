// OrientByTopology: windings made consistent through shared edges, closed parts turned outwards.

#include <gtest/gtest.h>

#include "meshops/mesh_report.h"
#include "meshops/repairs.h"
#include "meshops/surface_fixtures.h"

namespace varnel::meshops {
namespace {

using test::Generated;

// Exchanging corners 1 and 2 reverses the winding and leaves corner 0 in place, so a second
// exchange gives back the exact face. The argument is a copy, and the caller's object stays as it
// was.
Generated Inverted(Generated g) {
  for (mesh::Face& f : g.faces) std::swap(f[1], f[2]);
  return g;
}

TEST(OrientByTopology, RestoresTheOutwardWindingOfEveryPart) {
  struct Case {
    const char* name;
    Generated given;
    // Compared corner by corner, so a face with the right winding but rotated corners would fail.
    Generated expected;  // face for face
    std::uint32_t components;
  };
  const Generated sphere = test::Sphere(12, 24);
  const Generated open = test::OpenCube();
  // The open cube's expectation calls HalfFlipped again with the same seed 3 and relies on getting
  // the same faces: if face 0 kept its winding the result is the open cube, otherwise its inverse.
  const std::vector<Case> cases = {
      {"sphere with a random half flipped", test::HalfFlipped(sphere, 7), sphere, 1},
      {"sphere turned inwards", Inverted(sphere), sphere, 1},
      // Open: the first face's winding decides, and the rest follow it.
      {"open cube with a random half flipped", test::HalfFlipped(open, 3),
       test::HalfFlipped(open, 3).faces[0] == open.faces[0] ? open : Inverted(open), 1},
      // Each closed part on its own.
      {"two cubes, one inwards, one half flipped",
       test::Joined(Inverted(test::CubeOf(1)), test::HalfFlipped(test::CubeOf(1, {5, 0, 0}), 11)),
       test::Joined(test::CubeOf(1), test::CubeOf(1, {5, 0, 0})), 2},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(c.given);
    const OrientResult r = OrientByTopology(t.mesh, t.services, 4);
    EXPECT_EQ(r.components, c.components) << c.name;
    EXPECT_EQ(r.unorientable, 0u) << c.name;
    std::uint32_t differing = 0;
    // The flips reported must equal the faces whose final winding differs from the given one. For
    // the inverted sphere that is all 528, so a face turned twice on the way may not count.
    for (std::size_t f = 0; f < c.given.faces.size(); ++f) differing += !(c.given.faces[f] == c.expected.faces[f]);
    EXPECT_EQ(r.flipped, differing) << c.name;
    EXPECT_EQ(test::FacesOf(t.mesh), c.expected.faces) << c.name;
    EXPECT_EQ(MeasureMesh(t.mesh, t.services, 1).oriented, true) << c.name;
  }
}

TEST(OrientByTopology, NegatesTheFaceNormalsOfTheFlippedFacesOnly) {
  const Generated cube = test::CubeOf(1);
  Generated given = cube;
  std::swap(given.faces[3][1], given.faces[3][2]);
  test::SurfaceFixture t(given);
  // Made-up normals, different for each face, show that the stored value is negated and not
  // computed afresh from the corners: face 3 goes from (3, 1, 2) to (-3, -1, -2).
  for (std::uint32_t f = 0; f < t.mesh.face_count; ++f) t.mesh.face_normals[f] = {static_cast<float>(f), 1, 2};
  EXPECT_EQ(OrientByTopology(t.mesh, t.services, 1).flipped, 1u);
  for (std::uint32_t f = 0; f < t.mesh.face_count; ++f) {
    const math::Vec3 expected = f == 3 ? math::Vec3{-3, -1, -2} : math::Vec3{static_cast<float>(f), 1, 2};
    EXPECT_EQ(t.mesh.face_normals[f], expected) << f;
  }
  EXPECT_EQ(test::FacesOf(t.mesh), cube.faces);
}

TEST(OrientByTopology, CountsAPartNoWindingMakesConsistent) {
  // A Moebius strip of 6 quads: going round once turns the strip over.
  Generated strip;
  const int n = 6;
  for (int i = 0; i < n; ++i) {
    // The strip's cross direction turns by a / 2, half a turn per round. At a full round w is
    // -0.3, so the even side arrives at radius 1.7, where vertex 1 lies; hence the exchanged
    // corners in the last quad.
    const float a = 6.2831853f * i / n, w = 0.3f * std::cos(a / 2), h = 0.3f * std::sin(a / 2);
    strip.vertices.push_back({(2 + w) * std::cos(a), (2 + w) * std::sin(a), h});
    strip.vertices.push_back({(2 - w) * std::cos(a), (2 - w) * std::sin(a), -h});
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t a = 2 * i, b = a + 1;
    // The last quad joins the first with its sides exchanged.
    const std::uint32_t c = i + 1 < n ? a + 2 : 1, d = i + 1 < n ? a + 3 : 0;
    strip.faces.push_back({{a, b, d}});
    strip.faces.push_back({{a, d, c}});
  }
  test::SurfaceFixture t(strip);
  const OrientResult r = OrientByTopology(t.mesh, t.services, 1);
  EXPECT_EQ(r.components, 1u);
  // Counts parts, not faces or edges: the whole strip is one.
  EXPECT_EQ(r.unorientable, 1u);
}

}  // namespace
}  // namespace varnel::meshops
