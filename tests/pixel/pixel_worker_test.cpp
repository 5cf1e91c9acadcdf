// The per-pixel worker and its walkers: the four quarters together draw each pixel the pre-pass
// saw exactly once (no gap or double row at W/2 and H/2, whatever the triangle), the fragment
// lists end up ascending whatever the order of the faces, and the fur walker's rows.

#include "pixel/pixel_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "pixel/attribute_walker.h"
#include "pixel/fragment_walker.h"
#include "pixel/fur.h"
#include "pixel/pixel_planes.h"
#include "pixel/prepass_spans.h"
#include "raster/float_depth_walker.h"
#include "raster/raster_worker.h"

namespace varnel::pixel {
namespace {

using raster::PackedPoint;
using test::kFar;
using test::OneLight;

constexpr int kW = 40, kH = 32;  // W/2 = 20, H/2 = 16

// Triangles in view pixels (x, y, z), each lying across the centre or beside it: a wide one, a
// tall sliver over 6000 rows, one reaching the view from 6000 rows up whose vertices all lie left
// of column W/2 but whose right edge's rounded step (1 instead of 0.512 per row) carries it to
// column 22, one with a horizontal edge on row H/2, one with a vertical edge on column W/2, thin
// ones along both centre lines, one just left of the centre column and one wholly outside the
// view.
const std::vector<std::array<math::Vec3, 3>>& Triangles() {
  static const std::vector<std::array<math::Vec3, 3>> t = {
      {{{2, 3, 5}, {37, 9, 6}, {15, 29, 7}}},        {{{17.4f, -3000, 5}, {23.6f, 3000, 5}, {14.2f, 2990, 5}}},
      {{{17, -5990, 5}, {20, 10, 5}, {14, 10, 5}}},  {{{5, 16, 5}, {35, 16, 5}, {21, 30, 5}}},
      {{{20, 1, 5}, {20, 31, 5}, {33, 12, 5}}},      {{{1, 15.6f, 5}, {39, 16.4f, 5}, {1, 17, 5}}},
      {{{18.5f, 0, 5}, {22, 32, 5}, {21.2f, 0, 5}}}, {{{10, 4, 5}, {19.4f, 30, 5}, {12, 28, 5}}},
      {{{50, 3, 5}, {60, 9, 5}, {55, 20, 5}}},
  };
  return t;
}

struct Mesh {
  std::vector<math::Vec3> vertices;
  std::vector<math::Vec3> normals;
  std::vector<mesh::TexCoordF> uv;
  std::vector<mesh::Face> faces;
};

Mesh MeshOf(const std::vector<std::array<math::Vec3, 3>>& triangles) {
  Mesh m;
  for (const auto& t : triangles) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const math::Vec3& p : t) {
      m.vertices.push_back(p);
      m.normals.push_back({0, 0, -1});
      m.uv.push_back({p.x, p.y});
    }
    m.faces.push_back({{base, base + 1, base + 2}});
  }
  m.faces.push_back({{0xFFFFFFFFu, 0, 1}});  // a deleted face: skipped
  return m;
}

PackedPoint P(const math::Vec3& p) { return raster::PackPoint(p); }

// The coverage count of every pixel as the pre-pass sees it.
std::vector<std::uint8_t> PrepassCounts(const Mesh& m) {
  std::vector<std::uint8_t> counts(kW * kH, 0);
  for (const mesh::Face& f : m.faces) {
    if (f.v[0] >= m.vertices.size()) continue;
    const PackedPoint points[3] = {P(m.vertices[f.v[0]]), P(m.vertices[f.v[1]]), P(m.vertices[f.v[2]])};
    const float z[3] = {m.vertices[f.v[0]].z, m.vertices[f.v[1]].z, m.vertices[f.v[2]].z};
    raster::PrepassWalker(points, z, CoverageCountSpan, counts.data(), {kH, kW}, nullptr);
  }
  return counts;
}

// The glass with the nearest depth far away: every fragment is a hidden surface and adds exactly
// the ambient (1, 2, 3), so the picture counts the fragments drawn at each pixel.
TEST(PixelWorker, QuartersDrawEachPixelOfThePrepassOnceAcrossTheCentre) {
  for (const auto& one : Triangles()) {
    const Mesh m = MeshOf({one});
    test::GuardedPlane<std::uint32_t> color(kW * kH, 0u);
    std::vector<float> aux(kW * kH, kFar);
    const std::array<procedural::PixelLight, 3> lights = OneLight({}, {1, 2, 3, 0}, {});
    procedural::Lights all;
    all.table = lights;
    const auto images = std::make_unique<procedural::TextureImages>();
    PixelScene s;
    const PixelSpanEntry& glass = PixelSpanEntryOf(PixelModel::Glass);
    s.span = ChoosePixelSpan(glass, test::HasSse41());
    s.reference = glass.reference;
    s.width = kW;
    s.height = kH;
    s.faces = m.faces.data();
    s.face_count = static_cast<std::uint32_t>(m.faces.size());
    s.screen_vertices = m.vertices.data();
    s.vertex_count = static_cast<std::uint32_t>(m.vertices.size());
    s.rotated_vertex_normals = m.normals.data();
    s.images = images.get();
    s.lights = &all;
    s.color = color.data();
    s.aux = reinterpret_cast<std::uint32_t*>(aux.data());
    for (std::uint32_t i = 0; i < 4; ++i) PixelWorker(s, i);
    const std::vector<std::uint8_t> counts = PrepassCounts(m);
    int covered = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint32_t n = counts[static_cast<std::size_t>(y * kW + x)];
        covered += n != 0;
        EXPECT_EQ(color[static_cast<std::size_t>(y * kW + x)], n * 0x030201u)
            << "triangle " << one[0].x << "," << one[0].y << " pixel " << x << "," << y;
      }
    EXPECT_TRUE(color.GuardsIntact());
    if (one[0].x < kW) {
      EXPECT_GT(covered, 10) << "triangle " << one[0].x << "," << one[0].y;
    }
  }
}

// The attribute walker hands the span the pre-pass's ends and the attributes of the edges: a
// face whose u runs with x draws, in TexturedPhong's own depth, z from the vertices; and rows
// outside the region are not handed over at all.
TEST(AttributeWalker, RowsOfTheRegionOnlyWithTheEdgesAttributes) {
  test::PixelPlanes planes(kW, kH);
  const PixelTarget t = planes.Target({4, 12, 0, kW});
  const PackedPoint points[3] = {P({0, 0, 0}), P({32, 0, 0}), P({0, 32, 0})};
  const PixelEnd ends[3] = {{{0, 0, -1, 0}, 0, 0, 10}, {{0, 0, -1, 0}, 0, 0, 42}, {{0, 0, -1, 0}, 0, 0, 10}};
  AttributeWalker(points, ends, scalar::TexturedPhongSpan, t);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float d = planes.own_depth[planes.P(x, y)];
      const bool inside = y >= 4 && y < 12 && x < 32 - y;
      EXPECT_FLOAT_EQ(d, inside ? 10.0f + static_cast<float>(x) : kFar) << x << "," << y;
    }
}

// The normal, u and v step along the edges the rows come from: a face whose u is its vertices' x
// shows, through TexturedPhong over a texture whose blue is the column + 1 (lit to 255: each byte
// one less), u = x within the one pixel the sides' x may be off, above and below its middle
// vertex alike.
TEST(AttributeWalker, TextureCoordinatesFollowTheEdgesAboveAndBelowTheMiddleVertex) {
  test::PixelPlanes planes(kW, kH);
  planes.lights = OneLight({300, 300, 300, 0}, {}, {});
  for (int r = 0; r < mesh::kTextureSize; ++r)
    for (int c = 0; c < mesh::kTextureSize; ++c)
      planes.texture[static_cast<std::size_t>(r * mesh::kTextureSize + c)] = static_cast<std::uint32_t>(c + 1) & 0xFFu;
  const PixelTarget t = planes.Target();
  const math::Vec3 corners[3] = {{2, 2, 5}, {37, 12, 5}, {8, 30, 5}};
  const PackedPoint points[3] = {P(corners[0]), P(corners[1]), P(corners[2])};
  PixelEnd ends[3];
  for (int k = 0; k < 3; ++k) ends[k] = {{0, 0, -1, 0}, corners[k].x, 7, 5};
  AttributeWalker(points, ends, scalar::TexturedPhongSpan, t);
  int drawn = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (planes.own_depth[planes.P(x, y)] == kFar) continue;
      ++drawn;
      const int u = static_cast<int>(planes.color[planes.P(x, y)] & 0xFFu);
      EXPECT_LE(std::abs(u - x), 1) << x << "," << y;
    }
  EXPECT_GT(drawn, 300);
}

// Three faces over the same pixels at depths 9, 4 and 6, walked in every order: each covered
// pixel's list holds 4, 6, 9. The lists were counted by the pre-pass, so none keeps a far slot.
TEST(FragmentWalker, ListsEndUpAscendingWhateverTheOrderOfTheFaces) {
  const float depths[3] = {9, 4, 6};
  std::array<int, 3> order = {0, 1, 2};
  do {
    std::vector<std::array<math::Vec3, 3>> triangles;
    for (int k : order) {
      const float z = depths[k];
      triangles.push_back({{{2, 2, z}, {30, 4, z}, {6, 28, z}}});
    }
    const Mesh m = MeshOf(triangles);
    const std::vector<std::uint8_t> counts = PrepassCounts(m);
    std::vector<std::uint32_t> first(kW * kH, 0);
    std::uint32_t next = 0;
    for (std::size_t p = 0; p < counts.size(); ++p) {
      first[p] = counts[p] ? next + 1 : 0;
      next += counts[p];
    }
    std::vector<float> slots(next, kFar);
    for (std::uint32_t i = 0; i < 4; ++i) {
      const FragmentTarget target{raster::RegionOf(raster::RegionShape::Quadrants, static_cast<int>(i), kW, kH), kW,
                                  counts.data(), first.data(), slots.data()};
      for (const mesh::Face& f : m.faces) {
        if (f.v[0] >= m.vertices.size()) continue;
        const PackedPoint points[3] = {P(m.vertices[f.v[0]]), P(m.vertices[f.v[1]]), P(m.vertices[f.v[2]])};
        const float z[3] = {m.vertices[f.v[0]].z, m.vertices[f.v[1]].z, m.vertices[f.v[2]].z};
        FragmentWalker(points, z, target);
      }
    }
    int lists = 0;
    for (std::size_t p = 0; p < counts.size(); ++p) {
      if (counts[p] == 0) continue;
      ++lists;
      ASSERT_EQ(counts[p], 3) << p;
      const float* l = slots.data() + first[p] - 1;
      EXPECT_EQ(std::vector<float>(l, l + 3), (std::vector<float>{4, 6, 9})) << "pixel " << p;
    }
    EXPECT_GT(lists, 200);
  } while (std::next_permutation(order.begin(), order.end()));
}

// More fragments than a list holds (the count saturates at 255): the list keeps the nearest; a
// depth that is not a number is never inserted.
TEST(FragmentWalker, AFullListKeepsTheNearest) {
  std::vector<std::uint8_t> counts = {2};
  std::vector<std::uint32_t> first = {1};
  std::vector<float> slots = {kFar, kFar};
  const FragmentTarget target{{0, 1, 0, 1}, 1, counts.data(), first.data(), slots.data()};
  for (float z : {7.0f, 3.0f, std::nanf(""), 9.0f, 5.0f}) {
    const PackedPoint points[3] = {P({0, 0, 0}), P({1, 0, 0}), P({0, 1, 0})};
    const float zz[3] = {z, z, z};
    FragmentWalker(points, zz, target);
  }
  EXPECT_EQ(slots, (std::vector<float>{3, 5}));
}

// The fur walker steps x by (dx x 1024) / dy truncated toward zero: on an edge one pixel wide over
// 600 rows the step is 1, so the side never reaches the next column and the face draws nothing
// (a rounded step of 2 would draw rows 512..599). A face of the same rows two pixels wide draws
// one pixel in each row from the row where 2 x 1024 / 600 = 3 per row reaches 1024.
TEST(FurWalker, XStepsTruncateTowardZero) {
  for (const int wide : {1, 2}) {
    test::GuardedPlane<std::uint32_t> color(4 * 600, 0xFFFFFFFFu);
    test::GuardedPlane<float> depth(4 * 600, kFar);
    std::vector<std::uint8_t> layers(kFurLayerCount * kFurLayerBytes, 0);
    const std::array<procedural::PixelLight, 3> lights = OneLight({}, {}, {});
    const FurTarget target{{0, 600, 0, 4}, 4, color.data(), depth.data(), layers.data(), lights.data()};
    const PackedPoint points[3] = {{0, 0}, {600, static_cast<std::int16_t>(wide)}, {600, 0}};
    const PixelEnd end{{0, 0, -1, 0}, 0, 0, 5};
    const PixelEnd ends[3] = {end, end, end};
    FurWalker(points, ends, scalar::FurSpan, target);
    int drawn = 0, first_row = -1;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 4; ++x)
        if (depth[static_cast<std::size_t>(y * 4 + x)] != kFar) {
          ++drawn;
          if (first_row < 0) first_row = y;
          EXPECT_EQ(x, 0);
        }
    if (wide == 1) {
      EXPECT_EQ(drawn, 0);
    } else {
      EXPECT_EQ(first_row, 342);  // 3 x 342 = 1026
      EXPECT_EQ(drawn, 600 - 342);
    }
  }
}

}  // namespace
}  // namespace varnel::pixel
