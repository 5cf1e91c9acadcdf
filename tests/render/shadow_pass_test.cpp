// The mode-0 shadow pass on the four workers, each on its quarter of the rows, against one plain
// pass over the whole view: random shadow triangles across the quarter boundaries, overlapping
// and coincident, some far outside the view.

#include <gtest/gtest.h>

#include "app/frame_cycle.h"

#include <cstring>
#include <vector>

#include "app/system.h"
#include "pixel/prepass_spans.h"
#include "raster/float_depth_walker.h"
#include "render/frame_render.h"
#include "render/geometry.h"
#include "render/render_fixture.h"

namespace varnel::render {
namespace {

// Random faces whose shadows land across the 80 x 60 view (quarters of 15 rows), some spilling
// out of it, every sixth one repeating its predecessor.
void RandomShadowMesh(test::TinyView& v, std::uint32_t seed) {
  auto next = [&]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 10000) / 10000.0f;
  };
  std::vector<math::Vec3> vertices;
  std::vector<mesh::Face> faces;
  for (std::uint32_t f = 0; f < 40; ++f) {
    if (f % 6 == 5) {
      faces.push_back(faces.back());
      continue;
    }
    const float cx = next() * 3.0f - 1.5f, cy = next() * 2.4f - 1.2f;
    for (int k = 0; k < 3; ++k)
      vertices.push_back({cx + next() * 0.8f - 0.4f, cy + next() * 0.8f - 0.4f, next() - 0.5f});
    const auto first = static_cast<std::uint32_t>(vertices.size() - 3);
    faces.push_back({{first, first + 1, first + 2}});
  }
  faces.push_back({{0xFFFFFFFFu, 1, 2}});  // deleted: no shadow
  v.SetMesh(vertices, faces);
  v.s.lights.positions[0] = {-1500, -1500, -500};
  v.s.view.shadow_direction = {0.40824829f, 0.40824829f, 0.81649658f, 0};
  for (std::uint32_t i = 0; i < v.s.mesh.vertex_count; ++i)
    v.s.frame_geometry.screen_vertices[i] = math::Transform({{30, 0, 0, 0, 30, 0, 0, 0, 30}}, v.s.mesh.vertices[i]);
}

// The plain pass: every shadow triangle walked over the whole view in face order.
void PlainShadows(test::TinyView& v, std::vector<std::uint32_t>& image, std::vector<std::uint8_t>& mask) {
  const mesh::MeshStore& m = v.s.mesh;
  const math::Vec4& d = v.s.view.shadow_direction;
  const raster::PrepassExtent extent{static_cast<std::uint16_t>(v.H()), static_cast<std::uint16_t>(v.W())};
  const float z[3] = {0, 0, 0};
  for (std::uint32_t f = 0; f < m.face_count; ++f) {
    const mesh::Face& face = m.faces[f];
    if (face.v[0] >= m.vertex_count || face.v[1] >= m.vertex_count || face.v[2] >= m.vertex_count) continue;
    raster::PackedPoint p[3];
    for (int k = 0; k < 3; ++k)
      p[k] = ShadowPoint(v.s.frame_geometry.screen_vertices[face.v[k]], v.s.lights.positions[0], {d.x, d.y, d.z},
                         v.W() / 2, v.H() / 2);
    raster::PrepassWalker(p, z, pixel::ShadowDarkenSpan, mask.data(), extent, image.data());
  }
}

TEST(ShadowPass, QuartersEqualOnePassOverTheView) {
  int boundary_marks = 0;  // marked pixels in the last row of a quarter and the first of the next
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    test::TinyView v;
    RandomShadowMesh(v, seed);
    const std::size_t n = v.Pixels();
    std::vector<std::uint32_t> image(n);
    for (std::size_t p = 0; p < n; ++p) image[p] = static_cast<std::uint32_t>(p * 2654435761u) | 0x00303030u;
    std::vector<std::uint8_t> mask(n, 0);
    std::copy(image.begin(), image.end(), v.s.arena.color_buffer);
    std::memset(v.s.arena.shadow_mask, 0, n);
    ProjectShadows(app::FrameInputOf(v.s));
    PlainShadows(v, image, mask);
    EXPECT_EQ(std::vector<std::uint32_t>(v.s.arena.color_buffer, v.s.arena.color_buffer + n), image) << seed;
    EXPECT_EQ(std::vector<std::uint8_t>(v.s.arena.shadow_mask, v.s.arena.shadow_mask + n), mask) << seed;
    int marked = 0;
    for (std::uint8_t m : mask) marked += m;
    EXPECT_GT(marked, static_cast<int>(n / 8)) << seed;
    EXPECT_LT(marked, static_cast<int>(n)) << seed;
    for (const int y : {14, 29, 44})
      for (int x = 0; x < v.W(); ++x)
        boundary_marks +=
            mask[static_cast<std::size_t>(y) * v.W() + x] && mask[static_cast<std::size_t>(y + 1) * v.W() + x];
  }
  EXPECT_GT(boundary_marks, 30);
}

// The whole step in one pass (mask, background, shadows by quarters) equals the three in turn.
TEST(ShadowPass, PaintedBackgroundEqualsTheStepsInTurn) {
  test::TinyView v;
  RandomShadowMesh(v, 9u);
  for (std::size_t i = 0; i < v.s.images.main_texture.size(); ++i)
    v.s.images.main_texture[i] = static_cast<std::uint32_t>(i * 40503u) | 0x00505050u;
  const std::size_t n = v.Pixels();
  std::vector<std::uint32_t> image(n);
  std::vector<std::uint8_t> mask(n, 0);
  PaintTextureBackground(image.data(), v.W(), v.H(), v.s.images.main_texture.data());
  PlainShadows(v, image, mask);
  std::fill_n(v.s.arena.color_buffer, n, 0x12345678u);
  std::memset(v.s.arena.shadow_mask, 7, n);
  PaintShadowedBackground(app::FrameInputOf(v.s));
  EXPECT_EQ(std::vector<std::uint32_t>(v.s.arena.color_buffer, v.s.arena.color_buffer + n), image);
  EXPECT_EQ(std::vector<std::uint8_t>(v.s.arena.shadow_mask, v.s.arena.shadow_mask + n), mask);
}

}  // namespace
}  // namespace varnel::render
