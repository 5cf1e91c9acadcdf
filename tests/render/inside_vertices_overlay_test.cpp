// The inside-vertex marks on a tiny view: squares on the vertices not seen from outside, inside
// their box.

#include "render/inside_vertices_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

TEST(DrawInsideVertexMarks, ClearMarksInsideTheBox) {
  constexpr int kW = 24, kH = 24;
  test::OverlayCanvas canvas(kW, kH);
  // Vertex 0: clear, marked. 1: seen from outside. 2: y = H - 5, marked. 3: y = H - 4, not.
  // 4: rounds to H - 5, marked. 5: x = 3, not. 6: NaN, not. 7: seen from outside. 8: past the
  // marks' end, not.
  const float nan = std::nanf("");
  const std::vector<math::Vec3> screen = {{10, 10, 0}, {15, 10, 0},   {10, 19, 0}, {15, 20, 0}, {5, 19.4f, 0},
                                    {3, 10, 0},  {nan, nan, 0}, {15, 15, 0}, {10, 5, 0}};
  const std::vector<std::uint8_t> marks = {0b10000010};
  DrawInsideVertexMarks(canvas.Planes(), screen, marks);
  // Without marks nothing is marked.
  DrawInsideVertexMarks(canvas.Planes(), screen, {});
  EXPECT_EQ(canvas.Count(kInsideVertexColour), 27u);
  for (int y = 9; y <= 11; ++y)
    for (int x = 9; x <= 11; ++x) EXPECT_EQ(canvas.C(x, y), kInsideVertexColour);
  EXPECT_EQ(canvas.C(10, 20), kInsideVertexColour);
  EXPECT_EQ(canvas.C(5, 18), kInsideVertexColour);
  EXPECT_EQ(canvas.C(15, 10), 0u);
  EXPECT_EQ(canvas.C(15, 20), 0u);
  EXPECT_EQ(canvas.C(3, 10), 0u);
  EXPECT_TRUE(canvas.GuardsIntact());
}

}  // namespace
}  // namespace varnel::render
