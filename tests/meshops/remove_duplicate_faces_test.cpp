// DuplicateFaces: faces on the same three positions in any order, the first of them kept.

#include <gtest/gtest.h>

#include "meshops/repairs.h"
#include "meshops/surface_fixtures.h"

namespace varnel::meshops {
namespace {

using test::Generated;

// Finds faces that cover the same three positions, whatever their corner order or vertex numbers,
// and expects the first to stay and the later ones to be marked. Each case counts the duplicates,
// checks that counting left the faces alone, then marks them and collects the marked indices.
// Marked faces stay in the list, so the indices still match the input.
TEST(DuplicateFaces, MarksEveryFaceAfterTheFirstOnTheSamePositions) {
  struct Case {
    const char* name;
    Generated given;
    std::vector<std::uint32_t> deleted;  // the faces marked
  };
  const Generated quad{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}}, {}};
  auto with = [&](std::vector<mesh::Face> faces) {
    Generated g = quad;
    g.faces = std::move(faces);
    return g;
  };
  Generated sphere = test::Sphere(6, 12);
  std::vector<std::uint32_t> second_half;
  // Doubled appends the copies after the originals, so the copy of face f has index f + n, and the
  // copies are the ones expected to go.
  for (std::uint32_t f = 0; f < sphere.faces.size(); ++f) second_half.push_back(f + static_cast<std::uint32_t>(sphere.faces.size()));
  const std::vector<Case> cases = {
      {"none", with({{{0, 1, 2}}, {{0, 2, 3}}}), {}},
      {"the same order", with({{{0, 1, 2}}, {{0, 2, 3}}, {{0, 1, 2}}}), {2}},
      // Turned round, started elsewhere, or through vertex 4 at vertex 1's position: all one.
      {"any order and any copy of a position", with({{{2, 0, 1}}, {{0, 2, 1}}, {{0, 4, 2}}, {{0, 2, 3}}}), {1, 2}},
      {"two shared corners are not enough", with({{{0, 1, 2}}, {{0, 1, 3}}}), {}},
      {"sphere with every face twice", test::Doubled(sphere), second_half},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(c.given);
    // Counting has to come before marking, which changes the faces it would count.
    EXPECT_EQ(CountDuplicateFaces(t.mesh, t.services, 4), c.deleted.size()) << c.name;
    EXPECT_EQ(test::FacesOf(t.mesh), c.given.faces) << c.name << ": counting changes nothing";
    EXPECT_EQ(DuplicateFaces(t.mesh, t.services, 4, true), c.deleted.size()) << c.name;
    std::vector<std::uint32_t> deleted;
    for (std::uint32_t f = 0; f < t.mesh.face_count; ++f) {
      if (t.mesh.faces[f][0] == mesh::kDeletedFace) {
        deleted.push_back(f);
      } else {
        EXPECT_EQ(t.mesh.faces[f], c.given.faces[f]) << c.name;
      }
    }
    EXPECT_EQ(deleted, c.deleted) << c.name;
  }
}

}  // namespace
}  // namespace varnel::meshops
