// The handle canvas picture: dots, their pick numbers, the curve's dots and the ProfileCurve.

#include "app/handle_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/golden.h"

namespace varnel::app {
namespace {

constexpr int kSize = procedural::kHandleCanvasSize;

struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, 0x12345678u);
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kSize + x]; }
};

TEST(PaintHandleCanvas, DefaultDotsCurveAndBackground) {
  Canvas c;
  const procedural::ProfilePoints profile = PaintHandleCanvas(c.pixels, procedural::kDefaultEditHandles);
  // The background, with pick number 0xFF.
  EXPECT_EQ(c.At(0, 0), kHandleCanvasBackground);
  EXPECT_EQ(c.At(399, 399), kHandleCanvasBackground);
  // Handle 4's dot at (390, 20): 5 x 5, red, pick number 4; just outside stays background.
  for (int y = 18; y <= 22; ++y)
    for (int x = 388; x <= 392; ++x) EXPECT_EQ(c.At(x, y), 0x04FF0F0Fu) << x << "," << y;
  EXPECT_EQ(c.At(387, 20), kHandleCanvasBackground);
  EXPECT_EQ(c.At(390, 23), kHandleCanvasBackground);
  // Handle 2 at column 5, handle 3 at column 390, both at y 200 off the curve's row.
  EXPECT_EQ(c.At(5, 198), 0x02FF00FFu);
  EXPECT_EQ(c.At(390, 198), 0x03FFFF00u);
  // The default profile runs along row 200 from x 12 to 376; its 80 dots overwrite what lies
  // there, handle dots too, and a press on one grabs nothing. Handle 1 at (200, 200) keeps the
  // rest of its square.
  const procedural::ProfilePoints curve = procedural::ProfileCanvasCurve(procedural::kDefaultEditHandles);
  for (const math::Vec3& p : curve) {
    const int x = static_cast<int>(std::lround(p.x));
    EXPECT_EQ(c.At(x, 200), kProfileDot) << x;
    EXPECT_EQ(HandleAt(c.At(x, 200)), 0) << x;
  }
  EXPECT_EQ(c.At(376, 200), kProfileDot);
  EXPECT_EQ(c.At(200, 199), 0x0100FFFFu);
  EXPECT_EQ(c.At(200, 201), 0x0100FFFFu);
  EXPECT_EQ(HandleAt(c.At(200, 199)), 1);
  EXPECT_EQ(HandleAt(c.At(0, 0)), 0);  // the background grabs nothing
  EXPECT_EQ(HandleAt(c.At(390, 20)), 4);
  // The ProfileCurve: straight along x, fitted to end at 1.
  EXPECT_NEAR(profile[79].x, 1.0f, 1e-6f);
  for (const math::Vec3& p : profile) EXPECT_EQ(p.y, 0.0f);
}

TEST(PaintHandleCanvas, HandleDraggedOffTheCanvasStaysAtItsEdge) {
  procedural::EditHandles handles = procedural::kDefaultEditHandles;
  handles[0] = {-50, 470};  // handle 1
  Canvas c;
  PaintHandleCanvas(c.pixels, handles);
  // Clamped to (5, 395): the square 3..7 x 393..397.
  EXPECT_EQ(c.At(3, 393), 0x0100FFFFu);
  EXPECT_EQ(c.At(7, 397), 0x0100FFFFu);
  EXPECT_EQ(c.At(8, 397), kHandleCanvasBackground);
}

TEST(GoldenHandleCanvas, CanvasesMatchTheirPictures) {
  struct Case {
    const char* name;
    const char* description;
    procedural::EditHandles handles;
  };
  procedural::EditHandles bent = procedural::kDefaultEditHandles;
  bent[0] = {150, 260};
  bent[3] = {300, 60};
  bent[6] = {150, 80};
  bent[7] = {260, 330};
  bent[8] = {420, 120};  // handle 9 past the right edge: its dot at 395, the curve's end cut off
  const Case cases[] = {
      {"handle_canvas_default", "Handle canvas, default handles", procedural::kDefaultEditHandles},
      {"handle_canvas_bent", "Handle canvas, handles moved and the profile bent", bent},
  };
  for (const Case& k : cases) {
    Canvas c;
    PaintHandleCanvas(c.pixels, k.handles);
    // The pick numbers ride in the top byte, which the PNG does not show: the digest keeps them.
    const test::GoldenPicture picture{kSize, kSize, c.pixels, c.pixels};
    EXPECT_EQ(test::CompareWithGolden(k.name, k.description, picture), "") << k.name;
  }
}

}  // namespace
}  // namespace varnel::app
