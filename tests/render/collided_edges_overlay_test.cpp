// The collided edges on a tiny view: only marked edges, only inside the box.

#include "render/collided_edges_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/overlay_canvas.h"

namespace varnel::render {
namespace {

TEST(DrawCollidedEdges, OnlyMarkedEdgesInsideTheBox) {
  test::OverlayCanvas canvas(32, 32);
  const std::vector<math::Vec3> screen = {{8, 8, 0}, {20, 8, 0}, {8, 20, 0}, {4, 20, 0}};
  // Edges 0 (0-1) and 2 (0-2) and 3 (2-3) marked, edge 1 (1-2) not; edge 3 reaches x = 4.
  const std::vector<mesh::Edge> edges = {{0, 1}, {1, 2}, {0, 2}, {2, 3}};
  const std::vector<std::uint8_t> marks = {0b1101};
  DrawCollidedEdges(canvas.Planes(), screen, edges, marks);
  for (int x = 8; x < 20; ++x) EXPECT_EQ(canvas.C(x, 8), kNetColour) << x;
  for (int y = 8; y <= 20; ++y) EXPECT_EQ(canvas.C(8, y), kNetColour) << y;
  EXPECT_EQ(canvas.Count(kNetColour), 12u + 12u);  // the two share (8, 8)
  EXPECT_EQ(canvas.C(14, 14), 0u);
  EXPECT_EQ(canvas.C(6, 20), 0u);
  // No marks, nothing drawn.
  test::OverlayCanvas empty(32, 32);
  DrawCollidedEdges(empty.Planes(), screen, edges, {});
  EXPECT_EQ(empty.Count(kNetColour), 0u);
  EXPECT_TRUE(canvas.GuardsIntact());
}

}  // namespace
}  // namespace varnel::render
