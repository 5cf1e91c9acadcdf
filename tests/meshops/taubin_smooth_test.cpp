// TaubinSmooth: noise smoothed away without the shrinking of plain Laplacian steps, the border
// held.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "meshops/mesh_report.h"
#include "meshops/repairs.h"
#include "meshops/surface_fixtures.h"

namespace varnel::meshops {
namespace {

using test::Generated;

// Checks that smoothing flattens noise, keeps a sphere's volume, holds an open border still and
// gives the same result on one worker as on many. Volume is read from the mesh report, with 0 used
// when it has none. Smoothing overwrites the vertices, so reference values are taken before it
// runs.
double VolumeOf(test::SurfaceFixture& t) { return MeasureMesh(t.mesh, t.services, 1).volume.value_or(0); }

TEST(TaubinSmooth, KeepsTheVolumeWhereLaplacianStepsShrinkIt) {
  struct Case {
    const char* name;
    float lambda, mu;
    double least_change, most_change;  // of the sphere's volume after 5 iterations, as a share
  };
  // The negative mu step pushes back out what the lambda step pulled in, so at most 2 % of the
  // volume may change. With mu = 0 nothing is pushed back, and at least 5 % must change.
  const std::vector<Case> cases = {
      {"Taubin", 0.5f, -0.53f, 0.0, 0.02},
      {"Laplacian", 0.5f, 0.0f, 0.05, 1.0},
  };
  for (const Case& c : cases) {
    test::SurfaceFixture t(test::Sphere(12, 24));
    const double before = VolumeOf(t);
    ASSERT_TRUE(SmoothSurface(t.mesh, t.services, 4, 5, c.lambda, c.mu)) << c.name;
    const double change = std::abs(VolumeOf(t) - before) / before;
    EXPECT_GE(change, c.least_change) << c.name;
    EXPECT_LE(change, c.most_change) << c.name;
  }
}

TEST(TaubinSmooth, SmoothsNoiseHoldsTheBorderAndMovesSplitVerticesTogether) {
  // A sheet of 20 x 20 quads with noise in z, its vertex 0 also stored a second time (vertex N).
  Generated g;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
  const std::uint32_t n = 20;
  for (std::uint32_t j = 0; j <= n; ++j)
    for (std::uint32_t i = 0; i <= n; ++i) g.vertices.push_back({float(i) / n, float(j) / n, noise(rng)});
  for (std::uint32_t j = 0; j < n; ++j)
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t a = j * (n + 1) + i;
      g.faces.push_back({{a, a + 1, a + n + 2}});
      g.faces.push_back({{a, a + n + 2, a + n + 1}});
    }
  const std::uint32_t inner = 5 * (n + 1) + 5;
  const auto copy = static_cast<std::uint32_t>(g.vertices.size());
  g.vertices.push_back(g.vertices[inner]);
  // The first triangle of each quad has an even index, so three of the six faces around inner
  // switch to the copy. Each index then sees half of the ring, and the two move alike only if they
  // are treated as one position.
  for (mesh::Face& f : g.faces)
    for (int k = 0; k < 3; ++k)
      if (f[k] == inner && (&f - g.faces.data()) % 2 == 0) f[k] = copy;
  test::SurfaceFixture t(g);
  auto roughness = [&] {
    double sum = 0;
    for (std::uint32_t v = 0; v < copy; ++v) sum += std::abs(t.mesh.vertices[v].z);
    return sum;
  };
  const double before = roughness();
  ASSERT_TRUE(TaubinSmooth(t.mesh, t.services, 4, 20));
  EXPECT_LT(roughness(), 0.5 * before);
  for (std::uint32_t j = 0; j <= n; ++j)
    for (std::uint32_t i = 0; i <= n; ++i) {
      const std::uint32_t v = j * (n + 1) + i;
      if (i == 0 || j == 0 || i == n || j == n) {
        EXPECT_EQ(t.mesh.vertices[v], g.vertices[v]) << v;
      }
    }
  EXPECT_EQ(t.mesh.vertices[copy], t.mesh.vertices[inner]);
  // Without this, the equality above would also hold if neither had moved.
  EXPECT_FALSE(t.mesh.vertices[inner] == g.vertices[inner]);
  EXPECT_EQ(t.progress.last(), "Smooth ..");
}

TEST(TaubinSmooth, OneWorkerAndManyMoveEveryVertexAlike) {
  // The same seed flips the same faces in both, so the worker count is the only difference and the
  // comparison can be exact.
  test::SurfaceFixture one(test::HalfFlipped(test::Sphere(40, 80), 2)), many(test::HalfFlipped(test::Sphere(40, 80), 2));
  TaubinSmooth(one.mesh, one.services, 1, 3);
  TaubinSmooth(many.mesh, many.services, 8, 3);
  EXPECT_EQ(test::VerticesOf(one.mesh), test::VerticesOf(many.mesh));
}

}  // namespace
}  // namespace varnel::meshops
