// ClipFaces: the corners' screen positions against the area, its bounds, and the passes that
// change nothing.

#include "meshops/clip_faces.h"

#include <gtest/gtest.h>

#include <vector>

#include "meshops/mesh_builders.h"
#include "support/mesh_services.h"

namespace varnel::meshops {
namespace {

// Vertex i sits on the screen at the given x, y; the object-space positions do not matter.
// Returns the screen positions.
std::vector<math::Vec3> SetScreen(test::MeshServices& t, const std::vector<math::PointF>& screen, const std::vector<mesh::Face>& faces) {
  test::SetMesh(t.mesh, t.memory, std::vector<math::Vec3>(screen.size()), faces);
  std::vector<math::Vec3> positions;
  for (const math::PointF& p : screen) positions.push_back({p.x, p.y, 3.0f});
  return positions;
}

// The area of the start-up TextureArea of a 100 x 80 view: (7, 7) to (93, 73).
constexpr math::PointF kFirst{7, 7}, kSecond{93, 73};

TEST(ClipFaces, KeepsFacesWithEveryCornerInsideTheArea) {
  struct Case {
    const char* name;
    math::PointF corner;  // the third corner of face 1; faces 0 and 2 lie well inside
    bool kept;
  };
  const std::vector<Case> cases = {
      {"inside", {50, 40}, true},
      {"on the lower x bound", {7, 40}, true},
      {"on the lower y bound", {50, 7}, true},
      {"just below the lower x bound", {6.99f, 40}, false},
      {"on the upper x bound", {93, 40}, false},
      {"just below the upper x bound", {92.99f, 40}, true},
      {"on the upper y bound", {50, 73}, false},
      {"far outside", {-500, 900}, false},
  };
  for (const Case& c : cases) {
    for (const bool swapped : {false, true}) {
      test::MeshServices t;
      const std::vector<math::Vec3> screen = SetScreen(t, {{20, 20}, {30, 20}, {20, 30}, {40, 40}, {45, 40}, c.corner},
                                                 {{{0, 1, 2}}, {{3, 4, 5}}, {{2, 1, 0}}});
      // Corners in either order give the same area.
      const bool changed =
          swapped ? ClipFaces(t.mesh, screen, kSecond, kFirst) : ClipFaces(t.mesh, screen, kFirst, kSecond);
      EXPECT_EQ(changed, !c.kept) << c.name;
      const std::vector<mesh::Face> expected = c.kept ? std::vector<mesh::Face>{{{0, 1, 2}}, {{3, 4, 5}}, {{2, 1, 0}}}
                                                : std::vector<mesh::Face>{{{0, 1, 2}}, {{2, 1, 0}}};
      EXPECT_EQ(test::FacesOf(t.mesh), expected) << c.name;
    }
  }
}

TEST(ClipFaces, AnAreaMissingTheObjectOrMissingScreenPositionsChangeNothing) {
  test::MeshServices t;
  const std::vector<math::Vec3> screen = SetScreen(t, {{200, 200}, {210, 200}, {200, 210}}, {{{0, 1, 2}}, {{0, 2, 1}}});
  EXPECT_FALSE(ClipFaces(t.mesh, screen, kFirst, kSecond));
  EXPECT_EQ(t.mesh.face_count, 2u);
  // An area that keeps one face, but a position short of V.
  EXPECT_FALSE(ClipFaces(t.mesh, std::span<const math::Vec3>(screen).first(2), {0, 0}, {205, 1000}));
  EXPECT_EQ(t.mesh.face_count, 2u);
}

TEST(ClipFaces, AFaceNamingAMissingVertexDoesNotStay) {
  test::MeshServices t;
  const std::vector<math::Vec3> screen = SetScreen(t, {{20, 20}, {30, 20}, {20, 30}}, {{{0, 1, 2}}, {{mesh::kDeletedFace, 1, 2}}});
  EXPECT_TRUE(ClipFaces(t.mesh, screen, kFirst, kSecond));
  EXPECT_EQ(test::FacesOf(t.mesh), (std::vector<mesh::Face>{{{0, 1, 2}}}));
}

}  // namespace
}  // namespace varnel::meshops
