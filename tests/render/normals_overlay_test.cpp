// The face and vertex normals on tiny views: 30-pixel segments, only inside their box.

#include "render/normals_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

TEST(DrawNormals, SegmentsOfThirtyPixelsInsideTheirBox) {
  test::OverlayCanvas canvas(48, 48);
  // Vertex 0 along +x: row 10, columns 10 .. 39 (LineRun excludes the far column on a row).
  // Vertex 1 straight at the viewer: the one pixel (20, 30). Vertex 2 pointing out of the view
  // on the left, vertex 3 starting at x = 4: neither is drawn at all.
  const std::vector<math::Vec3> screen = {{10, 10, 0}, {20.4f, 29.6f, 0}, {10, 20, 0}, {4, 40, 0}};
  const std::vector<math::Vec3> normals = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
  DrawVertexNormals(canvas.Planes(), screen, normals);
  EXPECT_EQ(canvas.Count(kNormalColour), 31u);
  for (int x = 10; x < 40; ++x) EXPECT_EQ(canvas.C(x, 10), kNormalColour) << x;
  EXPECT_EQ(canvas.C(20, 30), kNormalColour);
  EXPECT_EQ(canvas.C(9, 20), 0u);
  EXPECT_EQ(canvas.C(5, 40), 0u);
  EXPECT_EQ(canvas.PickCount(test::kNothingPicked), canvas.Pixels());  // normals are not pickable
  EXPECT_TRUE(canvas.GuardsIntact());
}

TEST(DrawNormals, FaceNormalsFromTheCentroid) {
  test::OverlayCanvas canvas(48, 48);
  // Face 0's centroid is (10, 10); its normal points down: column 10, rows 10 .. 40 (a steep
  // LineRun covers both end rows). Face 1 is deleted; face 2's end, (10, 10) + 30 (0, -1), lies
  // above the box.
  const std::vector<math::Vec3> screen = {{9, 9, 0}, {12, 9, 0}, {9, 12, 0}};
  const std::vector<mesh::Face> faces = {{{0, 1, 2}}, {{mesh::kDeletedFace, 1, 2}}, {{0, 1, 2}}};
  const std::vector<math::Vec3> normals = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}};
  DrawFaceNormals(canvas.Planes(), screen, faces, normals);
  EXPECT_EQ(canvas.Count(kNormalColour), 31u);
  for (int y = 10; y <= 40; ++y) EXPECT_EQ(canvas.C(10, y), kNormalColour) << y;
  EXPECT_TRUE(canvas.GuardsIntact());
}

}  // namespace
}  // namespace varnel::render
