// The pre-pass spans, through the PrepassWalker as the frame uses them.

#include "pixel/prepass_spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/float_depth_walker.h"

namespace varnel::pixel {
namespace {

using raster::PackedPoint;
using raster::PrepassExtent;
using raster::PrepassRow;

constexpr float kClear = 60000.1f;

PackedPoint P(int x, int y) { return {static_cast<std::int16_t>(y), static_cast<std::int16_t>(x)}; }

// A square of two triangles covering the whole w x h view at one depth.
void DrawCover(raster::PrepassSpan span, void* target, int w, int h, float z, std::uint32_t* image = nullptr) {
  const float zz[3] = {z, z, z};
  const PrepassExtent extent{static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(w)};
  raster::PrepassWalker({P(0, 0), P(w, 0), P(0, h)}, zz, span, target, extent, image);
  raster::PrepassWalker({P(w, 0), P(w, h), P(0, h)}, zz, span, target, extent, image);
}

TEST(CoverageCountSpan, SaturatesAt255AndCoversRowZeroAndColumnZero) {
  std::vector<std::uint8_t> counts(4 * 3 + 8, 0);
  for (int i = 0; i < 300; ++i) DrawCover(CoverageCountSpan, counts.data(), 4, 3, 0);
  for (int p = 0; p < 12; ++p) EXPECT_EQ(counts[static_cast<std::size_t>(p)], 255) << p;
  for (std::size_t p = 12; p < counts.size(); ++p) EXPECT_EQ(counts[p], 0) << "past the view " << p;
}

TEST(FourLayerDepthSpan, KeepsTheFourNearestInOrder) {
  std::vector<float> layers(4 * 2 * 2, kClear);
  // Pixel (0,0) is covered by six surfaces in scrambled order, pixel (1,0) by two.
  for (float z : {5.0f, 1.0f, 6.0f, 3.0f, 2.0f, 4.0f}) {
    PrepassRow r{0, 1, 0, {2, 2}, layers.data(), z, z, nullptr};
    FourLayerDepthSpan(r);
  }
  for (float z : {9.0f, 7.0f}) {
    PrepassRow r{1, 2, 0, {2, 2}, layers.data(), z, z, nullptr};
    FourLayerDepthSpan(r);
  }
  EXPECT_EQ(std::vector<float>(layers.begin(), layers.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(std::vector<float>(layers.begin() + 4, layers.begin() + 8), (std::vector<float>{7, 9, kClear, kClear}));
  for (std::size_t i = 8; i < layers.size(); ++i) EXPECT_EQ(layers[i], kClear) << i;
}

// From x = -50 (depth 0) to x = 10 (depth 60): one unit per pixel; columns 0..9 hold 50..59.
TEST(NearestDepthSpan, LeftClipKeepsTheDepthAndOnlyNearerWins) {
  std::vector<float> depth(12 * 2, kClear);
  NearestDepthSpan({10, -50, 1, {2, 12}, depth.data(), 60.0f, 0.0f, nullptr});
  for (int x = 0; x < 12; ++x) EXPECT_FLOAT_EQ(depth[12 + x], x < 10 ? 50.0f + x : kClear) << x;
  NearestDepthSpan({0, 12, 1, {2, 12}, depth.data(), 55.0f, 55.0f, nullptr});
  for (int x = 0; x < 12; ++x) EXPECT_FLOAT_EQ(depth[12 + x], x < 5 ? 50.0f + x : 55.0f) << x;
  for (int x = 0; x < 12; ++x) EXPECT_EQ(depth[x], kClear) << "row 0 untouched, x " << x;
  NearestDepthSpan({0, 12, 2, {2, 12}, depth.data(), 0.0f, 0.0f, nullptr});  // row 2 is outside
  NearestDepthSpan({0, 12, -1, {2, 12}, depth.data(), 0.0f, 0.0f, nullptr});
  for (int x = 0; x < 12; ++x) EXPECT_EQ(depth[x], kClear) << x;
}

// Two overlapping shadow triangles darken their shared pixels once: 0x30 becomes 0, 0x90 0x4C,
// and the fourth byte stays.
TEST(ShadowDarkenSpan, DarkensOncePerPixelSaturating) {
  const int w = 6, h = 4;
  std::vector<std::uint32_t> image(w * h, 0xAB903055u);
  std::vector<std::uint8_t> mask(w * h, 0);
  const float z[3] = {0, 0, 0};
  const PrepassExtent extent{static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(w)};
  raster::PrepassWalker({P(0, 0), P(6, 0), P(0, 4)}, z, ShadowDarkenSpan, mask.data(), extent, image.data());
  raster::PrepassWalker({P(0, 0), P(6, 0), P(0, 4)}, z, ShadowDarkenSpan, mask.data(), extent, image.data());
  raster::PrepassWalker({P(0, 0), P(6, 0), P(6, 4)}, z, ShadowDarkenSpan, mask.data(), extent, image.data());
  EXPECT_EQ(image[0], 0xAB4C0011u);  // 0x90 - 0x44, 0x30 -> 0, 0x55 - 0x44
  EXPECT_EQ(mask[0], 1);
  int darkened = 0;
  for (int p = 0; p < w * h; ++p) {
    EXPECT_TRUE(image[p] == 0xAB903055u || image[p] == 0xAB4C0011u) << p;
    EXPECT_EQ(mask[p] == 1, image[p] == 0xAB4C0011u) << p;
    darkened += mask[p];
  }
  EXPECT_GT(darkened, 12);
}

// The walker with the span inlined keeps exactly the depths of the PrepassWalker with
// NearestDepthSpan: triangles partly outside the extent, slivers, flat rows, ends in either
// order, drawn over one another.
TEST(NearestDepthWalker, SameDepthsAsThePrepassWalkerWithNearestDepthSpan) {
  constexpr int kW = 37, kH = 23;
  const PrepassExtent extent{kH, kW};
  std::vector<float> walked(kW * kH, kClear), reference(kW * kH, kClear);
  std::uint32_t seed = 12345;
  auto next = [&seed](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  for (int i = 0; i < 300; ++i) {
    const PackedPoint points[3] = {P(next(-20, 60), next(-15, 40)), P(next(-20, 60), next(-15, 40)),
                                   P(next(-20, 60), next(-15, 40))};
    const float z[3] = {static_cast<float>(next(0, 900)) * 0.37f, static_cast<float>(next(0, 900)) * 0.37f,
                        static_cast<float>(next(0, 900)) * 0.37f};
    NearestDepthWalker(points, z, walked.data(), extent);
    raster::PrepassWalker(points, z, NearestDepthSpan, reference.data(), extent, nullptr);
  }
  int covered = 0;
  for (int p = 0; p < kW * kH; ++p) {
    ASSERT_EQ(walked[p], reference[p]) << p;
    covered += reference[p] != kClear;
  }
  EXPECT_GT(covered, kW * kH / 2);
}

// The ShadowDarkenWalker walks x alone; it must darken exactly the pixels the PrepassWalkerRows
// darkens with ShadowDarkenSpan, on triangles over and past a 23 x 17 view (vertices saturated
// now and then) in row ranges cut anywhere, five triangles overlapping on one mask and picture
// before both are cleared again.
TEST(ShadowDarkenWalker, DarkensAsThePrepassWalkerWithTheSpan) {
  const int w = 23, h = 17;
  const PrepassExtent extent{static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(w)};
  std::vector<std::uint32_t> walked(w * h), spanned(w * h);
  std::vector<std::uint8_t> walked_mask(w * h), spanned_mask(w * h);
  std::uint32_t state = 97;
  auto next = [&state](int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    return lo + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  auto coordinate = [&](int size) -> int {
    if (next(0, 15) == 0) return next(0, 1) ? 32767 : -32768;
    return next(-size / 2, size + size / 2);
  };
  const float z[3] = {1, 2, 3};
  int darkened = 0;
  for (int t = 0; t < 300; ++t) {
    if (t % 5 == 0) {
      for (int p = 0; p < w * h; ++p) walked[p] = spanned[p] = 0x10305070u + static_cast<std::uint32_t>(p) * 0x030507u;
      std::fill(walked_mask.begin(), walked_mask.end(), 0);
      std::fill(spanned_mask.begin(), spanned_mask.end(), 0);
    }
    const PackedPoint points[3] = {P(coordinate(w), coordinate(h)), P(coordinate(w), coordinate(h)),
                                   P(coordinate(w), coordinate(h))};
    const int row_begin = next(-2, h), row_end = next(row_begin, h + 2);
    ShadowDarkenWalker(points, walked_mask.data(), walked.data(), extent, row_begin, row_end);
    raster::PrepassWalkerRows(points, z, ShadowDarkenSpan, spanned_mask.data(), extent, spanned.data(), row_begin,
                              row_end);
    ASSERT_EQ(walked_mask, spanned_mask) << "triangle " << t;
    ASSERT_EQ(walked, spanned) << "triangle " << t;
    if (t % 5 == 4)
      for (std::uint8_t m : walked_mask) darkened += m;
  }
  // About a quarter of the view is darkened per group of five: the comparisons saw many pixels.
  EXPECT_GT(darkened, 60 * w * h / 10);
}

}  // namespace
}  // namespace varnel::pixel
