// The ray-cast shadow walker: only the nearest face colours a pixel, a face never shadows itself,
// three blocked lights give black, the background stays white, and the hierarchy gives the
// same picture as the plain loop over every face, byte for byte.

#include "pixel/ray_shadows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/vector_ops.h"
#include "meshops/mesh_builders.h"
#include "pixel/prepass_spans.h"
#include "procedural/lights.h"

namespace varnel::pixel {
namespace {

using raster::PackedPoint;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A view of w x h pixels with the start-up lights (positions from the normalised table, in view
// coordinates: up and to the left of the view, in front of it). Faces are given in view
// coordinates; every vertex normal is n.
struct RayScene {
  RayScene(int w, int h, std::vector<math::Vec3> v, std::vector<mesh::Face> f, math::Vec3 n = {0, 0, -1})
      : width(w), height(h), positions(std::move(v)), faces(std::move(f)), normals(positions.size(), n) {
    procedural::NormaliseLightTable(lights);
    procedural::ComputeLightPositions(lights);
  }
  int width, height;
  std::vector<math::Vec3> positions;
  std::vector<mesh::Face> faces;
  std::vector<math::Vec3> normals;
  procedural::Lights lights;

  // The whole frame: the picture white, the pre-pass's nearest depths, then every face walked
  // by each of the four quadrant workers; casters through a hierarchy or over every face.
  std::vector<std::uint32_t> Render(bool hierarchy) const {
    const auto v = static_cast<std::uint32_t>(positions.size()), f = static_cast<std::uint32_t>(faces.size());
    std::vector<std::uint32_t> color(static_cast<std::size_t>(width * height), kWhite);
    std::vector<float> aux(color.size(), 60000.1f);
    const raster::PrepassExtent extent{static_cast<std::uint16_t>(height), static_cast<std::uint16_t>(width)};
    for (const mesh::Face& face : faces) {
      const PackedPoint points[3] = {raster::PackPoint(positions[face[0]]), raster::PackPoint(positions[face[1]]),
                                     raster::PackPoint(positions[face[2]])};
      const float z[3] = {positions[face[0]].z, positions[face[1]].z, positions[face[2]].z};
      NearestDepthWalker(points, z, aux.data(), extent);
    }
    platform::Memory memory;
    meshops::FaceHierarchy h;
    if (hierarchy) h.Build(positions.data(), v, faces.data(), f, memory);
    ShadowRayTarget t;
    t.width = width;
    t.color = color.data();
    t.aux = aux.data();
    t.lights = &lights;
    t.casters = {faces.data(), f, positions.data(), v, hierarchy ? &h : nullptr};
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
      const raster::RasterRegion region = raster::RegionOf(raster::RegionShape::Quadrants, quadrant, width, height);
      for (std::uint32_t i = 0; i < f; ++i) {
        const mesh::Face& face = faces[i];
        const PackedPoint points[3] = {raster::PackPoint(positions[face[0]]), raster::PackPoint(positions[face[1]]),
                                       raster::PackPoint(positions[face[2]])};
        const float z[3] = {positions[face[0]].z, positions[face[1]].z, positions[face[2]].z};
        const math::Vec3 n[3] = {normals[face[0]], normals[face[1]], normals[face[2]]};
        ShadowRayWalker(points, z, n, i, region, t);
      }
    }
    return color;
  }
};

// The colour of a pixel lit by the lights given, computed from the formula on its own.
std::uint32_t Lit(const procedural::Lights& lights, math::Vec3 p, math::Vec3 n, const std::vector<int>& unblocked) {
  float acc[4] = {0, 0, 0, 0};
  for (int i : unblocked) {
    const math::Vec3& l = lights.positions[static_cast<std::size_t>(i)];
    const math::Vec3 v{p.x - l.x, p.y - l.y, p.z - l.z};
    const float dist = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const math::Vec3 dir{v.x / dist, v.y / dist, v.z / dist};
    const float d = dir.x * n.x + dir.y * n.y + dir.z * n.z;
    const procedural::PixelLight& light = lights.table[static_cast<std::size_t>(i)];
    const float diffuse[4] = {light.diffuse.x, light.diffuse.y, light.diffuse.z, light.diffuse.w};
    const float specular[4] = {light.specular.x, light.specular.y, light.specular.z, light.specular.w};
    for (int k = 0; k < 4; ++k)
      acc[k] = std::max(acc[k], std::min(255.0f, d * diffuse[k] + d * d * d * d * specular[k]));
  }
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) out |= static_cast<std::uint32_t>(std::lround(acc[k])) << (8 * k);
  return out;
}

// One square face (two triangles) of 40 x 40 pixels at depth 10, facing away from the lights
// (n = +z points from the lights' side through the face), in a 64 x 48 view.
std::vector<math::Vec3> Square(float x0, float y0, float size, float z) {
  return {{x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}, {x0, y0 + size, z}};
}

TEST(ShadowRayWalker, UnblockedFaceIsLitByEveryLightAndTheBackgroundStaysWhite) {
  const RayScene s(64, 48, Square(8, 4, 40, 10), {{{0, 1, 2}}, {{0, 2, 3}}}, {0, 0, 1});
  const std::vector<std::uint32_t> picture = s.Render(false);
  int lit = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const std::uint32_t c = picture[static_cast<std::size_t>(y * 64 + x)];
      const bool inside = x >= 8 && x < 48 && y >= 4 && y < 44;
      if (!inside) {
        EXPECT_EQ(c, kWhite) << x << "," << y;
        continue;
      }
      // A face never shadows itself, and its neighbour in the same plane never crosses the
      // segment: all three lights reach every pixel.
      const std::uint32_t expected =
          Lit(s.lights, {static_cast<float>(x), static_cast<float>(y), 10}, {0, 0, 1}, {0, 1, 2});
      EXPECT_EQ(c, expected) << x << "," << y;
      lit += c != 0;
    }
  EXPECT_EQ(lit, 40 * 40);
}

// A square behind another one, with normals of their own so that their colours differ: only the
// nearer face colours the pixels they share.
TEST(ShadowRayWalker, OnlyTheNearestFaceColoursAPixel) {
  std::vector<math::Vec3> v = Square(8, 4, 24, 10);                   // near square, 24 x 24
  for (const math::Vec3& p : Square(20, 16, 28, 30)) v.push_back(p);  // far square, overlapping it
  RayScene s(64, 48, v, {{{0, 1, 2}}, {{0, 2, 3}}, {{4, 5, 6}}, {{4, 6, 7}}});
  const math::Vec3 near_normal{0, 0, 1}, far_normal{0.6f, 0, 0.8f};
  for (std::size_t i = 0; i < 8; ++i) s.normals[i] = i < 4 ? near_normal : far_normal;
  const std::vector<std::uint32_t> picture = s.Render(false);
  auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y * 64 + x)]; };
  // In the overlap the near square's own light.
  EXPECT_EQ(at(25, 20), Lit(s.lights, {25, 20, 10}, near_normal, {0, 1, 2}));
  EXPECT_NE(at(25, 20), Lit(s.lights, {25, 20, 30}, far_normal, {0, 1, 2}));
  // Beside it the far square's. The segment from light 1 (-1092, -1092, -684) to (45, 40, 30)
  // crosses z = 10 at about (13, 8), inside the near square: that light is blocked. Those of
  // lights 0 and 2 cross it at about (-14, -18) and (-10, -15), beside the square.
  EXPECT_EQ(at(45, 40), Lit(s.lights, {45, 40, 30}, far_normal, {0, 2}));
  EXPECT_EQ(at(60, 2), kWhite);
}

// A blocker off to the upper left, outside the view (it draws no pixel) but across every segment
// from the three lights to the squares: every pixel of both squares turns black (drawn, not
// white), the background stays white.
TEST(ShadowRayWalker, ThreeBlockedLightsGiveBlack) {
  std::vector<math::Vec3> v = Square(8, 4, 24, 10);
  for (const math::Vec3& p : Square(20, 16, 28, 30)) v.push_back(p);
  for (const math::Vec3& p : Square(-600, -600, 540, -100)) v.push_back(p);
  const RayScene s(64, 48, v, {{{0, 1, 2}}, {{0, 2, 3}}, {{4, 5, 6}}, {{4, 6, 7}}, {{8, 9, 10}}, {{8, 10, 11}}},
                   {0, 0, 1});
  const std::vector<std::uint32_t> picture = s.Render(false);
  int black = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const std::uint32_t c = picture[static_cast<std::size_t>(y * 64 + x)];
      const bool covered = (x >= 8 && x < 32 && y >= 4 && y < 28) || (x >= 20 && x < 48 && y >= 16 && y < 44);
      EXPECT_EQ(c, covered ? 0u : kWhite) << x << "," << y;
      black += c == 0;
    }
  EXPECT_EQ(black, 24 * 24 + 28 * 28 - 12 * 12);
}

// Two tori through each other, turned and projected into a small view: the hierarchy and the
// plain loop give the same picture, byte for byte, with lit, shadowed and background pixels.
TEST(ShadowRayWalker, HierarchyGivesTheSamePictureAsEveryFace) {
  test::Generated g = test::LinkedTori(16, 8);
  math::SinCosTable table;
  math::FillSinCosTable(table);
  math::Mat3 r = math::EulerMatrix(table, 30, 200, 17);
  math::ScaleMat3(r, 22.0f);
  std::vector<math::Vec3> screen(g.vertices.size()), normals(g.vertices.size());
  math::TransformArray(r, g.vertices.data(), screen.data(), screen.size());
  for (std::size_t i = 0; i < screen.size(); ++i) {
    screen[i] = {screen[i].x + 80, screen[i].y + 60, screen[i].z};
    // A normal per vertex from the turned position, enough to light the pixels.
    normals[i] = {screen[i].x - 80, screen[i].y - 60, screen[i].z};
    math::Normalise(normals[i]);
  }
  RayScene s(160, 120, screen, g.faces);
  s.normals = normals;
  const std::vector<std::uint32_t> fast = s.Render(true), plain = s.Render(false);
  ASSERT_EQ(fast, plain);
  int white = 0, black = 0, lit = 0;
  for (std::uint32_t c : plain) {
    white += c == kWhite;
    black += c == 0;
    lit += c != kWhite && c != 0;
  }
  EXPECT_GT(white, 1000);
  EXPECT_GT(black, 50);
  EXPECT_GT(lit, 1000);
}

}  // namespace
}  // namespace varnel::pixel
