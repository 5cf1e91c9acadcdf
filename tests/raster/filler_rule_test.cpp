// The flat, Gouraud and float-depth flat fillers against their plain rules (plain_fillers.h) on
// random triangles: spans of 1..40 pixels, clipped at both edges, rows cut by the region,
// equal depths, saturated points, colour lanes outside 0..255. Same bytes everywhere, guard
// words included. A faster filler must keep passing these.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "raster/flat_filler.h"
#include "raster/float_depth_walker.h"
#include "raster/gouraud_filler.h"
#include "raster/gouraud_texture_filler.h"
#include "raster/guarded_planes.h"
#include "raster/plain_fillers.h"
#include "raster/texture_test_maps.h"
#include "raster/tiny_canvas.h"

namespace varnel::raster {
namespace {

using test::P;

// A small deterministic generator (the same numbers on every platform).
struct Random {
  std::uint32_t state;
  explicit Random(std::uint32_t seed) : state(seed) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int In(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
  bool OneIn(int n) { return Next() % static_cast<std::uint32_t>(n) == 0; }
};

// Canvas sizes: widths that are not a multiple of four, exactly four, and narrower than four.
struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{37, 29}, {64, 16}, {4, 6}, {3, 5}, {1, 3}};

// A vertex near the canvas, so that spans are 1..40 pixels and cross both edges; one in ten
// coordinates saturated at a 16-bit extreme.
PackedPoint RandomPoint(Random& r, const Size& s, PackedPoint near) {
  auto coordinate = [&](int centre, int extent) -> std::int16_t {
    if (r.OneIn(10)) return r.OneIn(2) ? std::int16_t{32767} : std::int16_t{-32768};
    return static_cast<std::int16_t>(std::clamp(centre + r.In(-20, 20), -extent, 2 * extent));
  };
  (void)s;
  return {coordinate(near.y, s.h + 8), coordinate(near.x, s.w + 8)};
}

void RandomTriangle(Random& r, const Size& s, PackedPoint (&p)[3]) {
  const PackedPoint centre = P(r.In(-10, s.w + 10), r.In(-6, s.h + 6));
  for (PackedPoint& v : p) v = RandomPoint(r, s, centre);
}

// Rows of the region: often the whole canvas, else a band cut anywhere, also past the canvas.
void RandomRows(Random& r, const Size& s, int& y_min, int& y_max) {
  if (r.OneIn(3)) {
    y_min = 0;
    y_max = s.h;
    return;
  }
  y_min = r.In(-3, s.h);
  y_max = r.In(y_min, s.h + 3);
}

template <class Canvas>
void ExpectSame(const Canvas& fast, const Canvas& plain, const char* what, int w, int triangle) {
  ASSERT_EQ(fast.color, plain.color) << what << " width " << w << " after triangle " << triangle;
  ASSERT_EQ(std::memcmp(fast.depth.data(), plain.depth.data(), fast.depth.size() * sizeof(fast.depth[0])), 0)
      << what << " width " << w << " after triangle " << triangle;
}

constexpr int kTriangles = 400;

// Pixels that some triangle wrote: the comparison is only worth something when they are many.
template <class Canvas>
int Written(Canvas& c) {
  int n = 0;
  for (int i = 0; i < c.width * c.height; ++i) n += c.Color()[i] != 0;
  return n;
}

// For every size: stored depths from depth(r), then kTriangles cases, each drawn by
// draw(r, size, fast canvas, plain canvas) into both and compared byte for byte.
template <class TinyCanvas, class Depth, class Draw>
void ExpectMatchesThePlainRule(std::uint32_t seed, const char* what, Depth&& depth, Draw&& draw) {
  for (const Size& s : kSizes) {
    Random r(seed + static_cast<std::uint32_t>(s.w));
    TinyCanvas fast(s.w, s.h), plain(s.w, s.h);
    for (int i = 0; i < s.w * s.h; ++i) fast.Depths()[i] = plain.Depths()[i] = depth(r);
    for (int t = 0; t < kTriangles; ++t) {
      draw(r, s, fast.Canvas(), plain.Canvas());
      ExpectSame(fast, plain, what, s.w, t);
    }
    EXPECT_TRUE(fast.GuardsIntact());
    EXPECT_GT(Written(fast), s.w * s.h / 2) << s.w;
  }
}

TEST(FillerRule, FlatFillerMatchesThePlainRule) {
  // Stored depths near the triangles' own, so that about half the tests fail, some on equality.
  ExpectMatchesThePlainRule<test::IntTinyCanvas>(
      1234u, "flat", [](Random& r) { return r.In(-8, 8) * 256; },
      [](Random& r, const Size& s, const IntCanvas& fast, const IntCanvas& plain) {
        PackedPoint p[3];
        RandomTriangle(r, s, p);
        std::int16_t z[3];
        for (std::int16_t& v : z) v = static_cast<std::int16_t>(r.OneIn(4) ? 0 : r.In(-8, 8));
        if (r.OneIn(20)) z[r.In(0, 2)] = r.OneIn(2) ? std::int16_t{32767} : std::int16_t{-32768};
        int y_min, y_max;
        RandomRows(r, s, y_min, y_max);
        const std::uint32_t colour = r.Next() | 1u;
        FlatFiller(p, colour, z, y_min, y_max, fast);
        test::plain::FlatFiller(p, colour, z, y_min, y_max, plain);
      });
}

TEST(FillerRule, FlatSpanMatchesThePlainRule) {
  ExpectMatchesThePlainRule<test::IntTinyCanvas>(
      99u, "flat span", [](Random& r) { return r.In(-20, 20) * 100; },
      [](Random& r, const Size& s, const IntCanvas& fast, const IntCanvas& plain) {
        const int y = r.In(0, s.h - 1);
        const int x_a = r.In(-45, s.w + 5), x_b = x_a + r.In(-40, 40);
        const std::int32_t z_a = r.In(-20, 20) * 100, z_b = r.OneIn(3) ? z_a : r.In(-20, 20) * 100;
        const std::uint32_t colour = r.Next() | 1u;
        FlatSpan(fast, y, x_a, z_a, x_b, z_b, colour);
        test::plain::FlatSpan(plain, y, 0, s.h, x_a, z_a, x_b, z_b, colour);
      });
}

TEST(FillerRule, GouraudFillerMatchesThePlainRule) {
  ExpectMatchesThePlainRule<test::IntTinyCanvas>(
      777u, "Gouraud", [](Random& r) { return r.In(-8, 8) * 256; },
      [](Random& r, const Size& s, const IntCanvas& fast, const IntCanvas& plain) {
        PackedPoint p[3];
        RandomTriangle(r, s, p);
        GouraudLanes lanes[3];
        // Light-map colours 0..255, and now and then lanes outside it, which must clamp.
        const bool wide = r.OneIn(5);
        for (GouraudLanes& l : lanes) {
          auto lane = [&] { return static_cast<std::int16_t>(wide ? r.In(-600, 900) : r.In(0, 255)); };
          l = {lane(), lane(), lane(), static_cast<std::int16_t>(r.OneIn(4) ? 0 : r.In(-8, 8))};
        }
        int y_min, y_max;
        RandomRows(r, s, y_min, y_max);
        GouraudFiller(p, lanes, y_min, y_max, fast);
        test::plain::GouraudFiller(p, lanes, y_min, y_max, plain);
      });
}

TEST(FillerRule, FloatFlatFillerMatchesThePlainRule) {
  ExpectMatchesThePlainRule<test::FloatTinyCanvas>(
      4321u, "float flat", [](Random& r) { return static_cast<float>(r.In(-8, 8)); },
      [](Random& r, const Size& s, const FloatCanvas& fast, const FloatCanvas& plain) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        PackedPoint p[3];
        RandomTriangle(r, s, p);
        float z[3];
        for (float& v : z) v = r.OneIn(4) ? 0.0f : static_cast<float>(r.In(-800, 800)) / 100.0f;
        if (r.OneIn(40)) z[r.In(0, 2)] = nan;
        int y_min, y_max;
        RandomRows(r, s, y_min, y_max);
        const std::uint32_t colour = r.Next() | 1u;
        FloatFlatFiller(p, z, colour, y_min, y_max, fast);
        test::plain::FloatFlatFiller(p, z, colour, y_min, y_max, plain);
      });
}

// The Gouraud texture filler walks its edges as the Gouraud filler does, so on random
// triangles (clipped, cut into bands, saturated) both cover exactly the same pixels. Each
// triangle is drawn on cleared planes, at depths that pass everywhere.
TEST(FillerRule, GouraudTextureCoversTheGouraudPixels) {
  const test::TestMaps maps;
  for (const Size& s : kSizes) {
    Random r(2468u + static_cast<std::uint32_t>(s.w));
    test::IntTinyCanvas gouraud(s.w, s.h), textured(s.w, s.h);
    int covered = 0;
    for (int t = 0; t < kTriangles; ++t) {
      PackedPoint p[3];
      RandomTriangle(r, s, p);
      GouraudLanes lanes[3];
      GouraudTextureVertex vertices[3];
      for (int k = 0; k < 3; ++k) {
        auto lane = [&] { return static_cast<std::int16_t>(r.In(0, 255)); };
        const auto z = static_cast<std::int16_t>(r.In(-8, 8));
        lanes[k] = {lane(), lane(), lane(), z};
        vertices[k] = {lanes[k].blue, lanes[k].green, lanes[k].red, z, static_cast<std::int16_t>(r.In(-600, 600)),
                       static_cast<std::int16_t>(r.In(-600, 600))};
      }
      int y_min, y_max;
      RandomRows(r, s, y_min, y_max);
      for (auto* c : {&gouraud, &textured}) std::fill(c->Depths(), c->Depths() + s.w * s.h, 1280000);
      GouraudFiller(p, lanes, y_min, y_max, gouraud.Canvas());
      GouraudTextureFiller(p, vertices, y_min, y_max, maps.texture.data(), textured.Canvas());
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
          const bool in_gouraud = gouraud.D(x, y) != 1280000;
          ASSERT_EQ(textured.D(x, y) != 1280000, in_gouraud) << "width " << s.w << " triangle " << t << " at " << x
                                                              << "," << y;
          covered += in_gouraud;
        }
    }
    EXPECT_TRUE(gouraud.GuardsIntact());
    EXPECT_TRUE(textured.GuardsIntact());
    // Some 4 to 12 per cent of the triangles' pixel slots are covered: thousands of pixels compared.
    EXPECT_GT(covered, kTriangles * s.w * s.h / 40) << s.w;
  }
}

// No filler touches a word past its planes: planes that end at a no-access page, spans that end
// at the last pixel of the last row from every start, triangles past the corner, narrow widths.
TEST(FillerRule, BlocksStayInsideTheirRow) {
  for (const int w : {4, 5, 6, 7, 37}) {
    const int h = 3;
    test::GuardedCanvas c(w, h);
    for (int x = -2; x < w; ++x) FlatSpan(c.Int(), h - 1, x, 0, w + 1, 0, 0x10u);
    EXPECT_EQ(c.Int().color[w * h - 1], 0x10u) << w;
    for (int x = -2; x < w; ++x) GouraudSpan(c.Int(), h - 1, {x, -256, 1, 2, 3}, {w + 1, -256, 1, 2, 3});
    EXPECT_EQ(c.Int().color[w * h - 1], 0x030201u) << w;
    // A triangle over the whole canvas and past it, in every filler.
    const PackedPoint p[3] = {P(-1, 0), P(2 * w + 2, 0), P(-1, 2 * h + 2)};
    const std::int16_t z[3] = {-5, -5, -5};
    FlatFiller(p, 0x20u, z, 0, h, c.Int());
    EXPECT_EQ(c.Int().color[w * h - 1], 0x20u) << w;
    const GouraudLanes lanes[3] = {{4, 5, 6, -6}, {4, 5, 6, -6}, {4, 5, 6, -6}};
    GouraudFiller(p, lanes, 0, h, c.Int());
    EXPECT_EQ(c.Int().color[w * h - 1], 0x060504u) << w;
    const float fz[3] = {0, 0, 0};
    const FloatCanvas f = c.Float();
    for (int x = -2; x < w; ++x) FloatFlatSpan(f, h - 1, x, 1.0f, w + 1, 1.0f, 0x30u);
    FloatFlatFiller(p, fz, 0x40u, 0, h, f);
    EXPECT_EQ(f.color[w * h - 1], 0x40u) << w;
  }
}

// The references themselves on a drawn fixture, so that a fault shared by both sides cannot pass:
// (0,0) (4,0) (0,4) at depth 1 covers 4 + 3 + 2 + 1 pixels at depth 256 in every filler.
TEST(FillerRule, PlainRulesDrawTheTinyTriangle) {
  const PackedPoint p[3] = {P(0, 0), P(4, 0), P(0, 4)};
  test::IntTinyCanvas flat(6, 6), gouraud(6, 6);
  test::FloatTinyCanvas float_flat(6, 6);
  const std::int16_t z[3] = {1, 1, 1};
  const float fz[3] = {1, 1, 1};
  const GouraudLanes lanes[3] = {{9, 9, 9, 1}, {9, 9, 9, 1}, {9, 9, 9, 1}};
  test::plain::FlatFiller(p, 0xFFu, z, 0, 6, flat.Canvas());
  test::plain::GouraudFiller(p, lanes, 0, 6, gouraud.Canvas());
  test::plain::FloatFlatFiller(p, fz, 0xFFu, 0, 6, float_flat.Canvas());
  const char* art = test::kTinyTriangleArt;
  EXPECT_EQ(flat.Art(0), art);
  EXPECT_EQ(gouraud.Art(0), art);
  EXPECT_EQ(float_flat.Art(0), art);
  EXPECT_EQ(flat.D(3, 0), 256);
  EXPECT_EQ(gouraud.C(2, 1), 0x090909u);
}

}  // namespace
}  // namespace varnel::raster
