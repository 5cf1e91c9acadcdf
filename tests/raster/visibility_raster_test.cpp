// The visibility raster: the point-to-raster mapping, the nearest face per pixel with the earlier
// face winning ties, and the buffers coming back clear after every view.

#include "raster/visibility_raster.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel::raster {
namespace {

const math::Mat3 kIdentity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
const math::Mat3 kHalfTurn{{-1, 0, 0, 0, 1, 0, 0, 0, -1}};  // half a turn about y

TEST(MapToVisibilityRaster, UnitCubeFillsTenToNineHundredNinety) {
  struct Case {
    math::Vec3 p;
    int x, y;
    float z;
  };
  const std::vector<Case> cases = {
      {{-1, -1, -1}, 10, 10, 10},
      {{1, 1, 1}, 990, 990, 990},
      {{0, 0, 0}, 500, 500, 500},
      // 490 x 0.5 / 490 + 500 = 500.5 rounds to the even 500; 501.5 to 502.
      {{0.5f / 490, 1.5f / 490, 0}, 500, 502, 500},
  };
  for (const Case& c : cases) {
    const RasterVertex m = MapToVisibilityRaster(c.p);
    EXPECT_EQ(m.point.x, c.x);
    EXPECT_EQ(m.point.y, c.y);
    EXPECT_FLOAT_EQ(m.z, c.z);
  }
}

bool AllClear(const VisibilityRaster& r) {
  for (std::size_t p = 0; p < static_cast<std::size_t>(kVisibilitySize) * kVisibilitySize; ++p)
    if (r.depth[p] != kVisibilityDepthClear || r.ids[p] != kNoFaceId) return false;
  return true;
}

// In raster units (p = (pixel - 500) / 490):
//   face 0: a big triangle at depth 0.5, partly outside the raster (its box reaches past every
//           edge, so the read-back box is clipped);
//   face 1: a small triangle in front of it (depth 0.2): visible;
//   face 2: the same small triangle again at the same depth: the earlier face 1 keeps the pixels;
//   face 3: behind face 0 everywhere: never the nearest;
//   face 4: names a vertex that does not exist: not drawn.
TEST(RenderVisibilityView, NearestFaceWinsEarlierOnTiesAndBuffersComeBackClear) {
  platform::Memory memory;
  auto u = [](float pixel) { return (pixel - 500.0f) / 490.0f; };
  const std::vector<math::Vec3> v = {
      {u(-300), u(-400), 0.5f}, {u(1600), u(-400), 0.5f}, {u(-300), u(1500), 0.5f},  // face 0
      {u(400), u(400), 0.2f},   {u(460), u(400), 0.2f},   {u(400), u(460), 0.2f},    // faces 1, 2
      {u(100), u(100), 0.9f},   {u(300), u(100), 0.9f},   {u(100), u(300), 0.9f},    // face 3
  };
  const std::vector<mesh::Face> faces = {{{0, 1, 2}}, {{3, 4, 5}}, {{3, 4, 5}}, {{6, 7, 8}}, {{0, 1, 99}}};
  VisibilityRaster r =
      ObtainVisibilityRaster(memory, static_cast<std::uint32_t>(v.size()), static_cast<std::uint32_t>(faces.size()));
  RenderVisibilityView(r, kIdentity, v.data(), faces.data());
  EXPECT_EQ(std::vector<std::uint8_t>(r.visible.data(), r.visible.data() + faces.size()),
            (std::vector<std::uint8_t>{1, 1, 0, 0, 0}));
  EXPECT_TRUE(AllClear(r));
  // A second view (turned half a turn about y: face 3 now in front of face 0) adds its faces.
  RenderVisibilityView(r, kHalfTurn, v.data(), faces.data());
  EXPECT_EQ(std::vector<std::uint8_t>(r.visible.data(), r.visible.data() + faces.size()),
            (std::vector<std::uint8_t>{1, 1, 0, 1, 0}));
  EXPECT_TRUE(AllClear(r));

  // The same views for the undecided faces only: the same flags, in the shared array, and the
  // undecided list narrowed to the faces still not visible.
  VisibilityRaster fast =
      ObtainVisibilityRaster(memory, static_cast<std::uint32_t>(v.size()), static_cast<std::uint32_t>(faces.size()));
  EntryMask needed;
  needed.Obtain(memory);
  std::vector<std::uint8_t> visible(faces.size());
  std::vector<std::uint32_t> undecided = {0, 1, 2, 3, 4};
  std::uint32_t count = 5;
  RenderUndecidedView(fast, needed, kIdentity, v.data(), faces.data(), visible.data(), undecided.data(), count);
  EXPECT_EQ(visible, (std::vector<std::uint8_t>{1, 1, 0, 0, 0}));
  RenderUndecidedView(fast, needed, kHalfTurn, v.data(), faces.data(), visible.data(), undecided.data(), count);
  EXPECT_EQ(visible, (std::vector<std::uint8_t>{1, 1, 0, 1, 0}));
  EXPECT_EQ(std::vector<std::uint32_t>(undecided.begin(), undecided.begin() + count),
            (std::vector<std::uint32_t>{2, 3, 4}))
      << "narrowed when the second view began";
  int marked = 0;
  needed.Take([&](int, int) { ++marked; });
  EXPECT_EQ(marked, 0) << "the mask comes back clear";
}

}  // namespace
}  // namespace varnel::raster
