// The built-in objects: the heart's counts, index ranges and coil, and the tetrahedron.

#include "procedural/builtin_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "mesh/mesh_arrays.h"
#include "meshops/refresh.h"
#include "support/mesh_services.h"

namespace varnel::procedural {
namespace {

bool Finite(const math::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

TEST(HeartMesh, BackLayerRepeatsTheFrontTwentyFurther) {
  for (std::size_t i = 0; i < 26; ++i) {
    const HeartPoint& front = kHeartMeshPoints[i];
    const HeartPoint& back = kHeartMeshPoints[26 + i];
    EXPECT_EQ(back.x, front.x) << i;
    EXPECT_EQ(back.y, front.y) << i;
    // The bulges 12 and 13 (z = -20) have their back twins 38 and 39 at z = 40.
    EXPECT_EQ(back.z, i == 12 || i == 13 ? 40 : front.z + 20) << i;
  }
  for (const auto& face : kHeartMeshFaces)
    for (std::uint16_t v : face) EXPECT_LT(v, 52);
}

TEST(HeartMesh, EveryEdgeButTheCrossFootIsSharedByTwoFaces) {
  // Each undirected edge is used by two faces, except round the cross's foot, where it stands on
  // the heart's outline: with no wall between 22 and 23, the four edges 22-23, 48-49, 22-48 and
  // 23-49 border one face each.
  std::vector<int> uses(52 * 52, 0);
  for (const auto& face : kHeartMeshFaces)
    for (int k = 0; k < 3; ++k) {
      const int a = face[k], b = face[(k + 1) % 3];
      ++uses[std::min(a, b) * 52 + std::max(a, b)];
    }
  for (int a = 0; a < 52; ++a)
    for (int b = a + 1; b < 52; ++b) {
      const int n = uses[a * 52 + b];
      if (n == 0) continue;
      const bool foot = (a == 22 && b == 23) || (a == 48 && b == 49) || (a == 22 && b == 48) || (a == 23 && b == 49);
      EXPECT_EQ(n, foot ? 1 : 2) << a << "-" << b;
    }
}

struct HeartFixture {
  test::MeshServices s;
  math::Rng16 rng{4321};
  std::unique_ptr<LongPipe> pipe = std::make_unique<LongPipe>();
  HeartFixture() { MakePipeRing(*pipe, 2); }
  void Build() { BuildHeartObject(s.mesh, s.memory, *pipe, rng); }
  std::vector<math::Vec3> Vertices() const { return {s.mesh.vertices.data(), s.mesh.vertices.data() + s.mesh.vertex_count}; }
};

TEST(BuildHeartObject, CountsAndIndexRanges) {
  HeartFixture f;
  f.Build();
  const mesh::MeshStore& mesh = f.s.mesh;
  ASSERT_EQ(mesh.vertex_count, 21556u);
  ASSERT_EQ(mesh.face_count, 43070u);
  // The tube's 42976 faces use only its vertices 0..21503, the heart's 94 only 21504..21555.
  for (std::uint32_t i = 0; i < 42976; ++i)
    for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.faces[i][k], 21504u) << i;
  for (std::uint32_t i = 42976; i < 43070; ++i)
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(mesh.faces[i][k], 21504u) << i;
      ASSERT_LT(mesh.faces[i][k], 21556u) << i;
    }
  for (std::uint32_t v = 0; v < mesh.vertex_count; ++v) ASSERT_TRUE(Finite(mesh.vertices[v])) << v;
  // The coil lies in the xz plane: after the swap its y extent is the ring's jitter only.
  float y_low = 1, y_high = -1, x_low = 1, x_high = -1;
  for (std::uint32_t v = 0; v < 21504; ++v) {
    y_low = std::min(y_low, mesh.vertices[v].y);
    y_high = std::max(y_high, mesh.vertices[v].y);
    x_low = std::min(x_low, mesh.vertices[v].x);
    x_high = std::max(x_high, mesh.vertices[v].x);
  }
  EXPECT_LT(y_high - y_low, 0.5f * (x_high - x_low));
  // The heart's own vertices fitted on their own: its 52 span -1..1 along y (100..350, the
  // longest side), and 0.9 either side along x (100..325).
  float heart_low = 1, heart_high = -1, heart_x = 0;
  for (std::uint32_t v = 21504; v < 21556; ++v) {
    heart_low = std::min(heart_low, mesh.vertices[v].y);
    heart_high = std::max(heart_high, mesh.vertices[v].y);
    heart_x = std::max(heart_x, std::abs(mesh.vertices[v].x));
  }
  EXPECT_NEAR(heart_x, 0.9f, 1e-6f);
  EXPECT_NEAR(heart_low, -1.0f, 1e-6f);
  EXPECT_NEAR(heart_high, 1.0f, 1e-6f);
  // The coil's points replaced pipe elements 1..200; the editor shows them afterwards.
  EXPECT_NE(f.pipe->control_points[1], (math::Vec3{1, 0, 0}));
}

TEST(BuildHeartObject, TwoHeartsHaveDifferentCoilsAndTheSameHeart) {
  HeartFixture f;
  f.Build();
  const std::vector<math::Vec3> first = f.Vertices();
  f.Build();
  const std::vector<math::Vec3> second = f.Vertices();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_NE(std::vector<math::Vec3>(first.begin(), first.begin() + 21504),
            std::vector<math::Vec3>(second.begin(), second.begin() + 21504));
  EXPECT_EQ(std::vector<math::Vec3>(first.begin() + 21504, first.end()),
            std::vector<math::Vec3>(second.begin() + 21504, second.end()));
}

TEST(BuildHeartObject, RefreshedHeartHasNormalsAndChunks) {
  HeartFixture f;
  f.Build();
  meshops::RefreshDerived(f.s.mesh, f.s.services, {}, meshops::RefreshMode::Full);
  const mesh::MeshStore& mesh = f.s.mesh;
  // The refresh drops the unused vertices: the tube's last ring, which no face joins.
  EXPECT_EQ(mesh.vertex_count, 21556u - 8);
  EXPECT_EQ(mesh.face_count, 43070u);
  // The coil's tube and the heart are separate chunks; the heart and its cross are one closed body.
  EXPECT_GE(mesh.chunk_count, 2u);
  for (std::uint32_t v = 0; v < mesh.vertex_count; ++v) {
    ASSERT_TRUE(Finite(mesh.vertices[v])) << v;
    ASSERT_TRUE(Finite(mesh.vertex_normals[v])) << v;
  }
}

TEST(BuildTetrahedronObject, FourVerticesFourFacesEachVertexOnThree) {
  struct Case {
    const char* name;
    std::uint32_t vertex_capacity, face_capacity;
  };
  // Into a larger object's arrays, and into arrays too small (or none) that are obtained again.
  for (const Case& c : {Case{"large arrays", 100, 100}, Case{"small arrays", 2, 2}, Case{"no arrays", 0, 0}}) {
    test::MeshServices s;
    mesh::MeshStore& mesh = s.mesh;
    if (c.vertex_capacity > 0) {
      mesh.vertex_count = c.vertex_capacity;
      mesh.face_count = c.face_capacity;
      varnel::mesh::AllocateMeshArrays(mesh, s.memory, varnel::mesh::MeshAllocation::Replace);
    }
    BuildTetrahedronObject(mesh, s.memory);
    ASSERT_EQ(mesh.vertex_count, 4u) << c.name;
    ASSERT_EQ(mesh.face_count, 4u) << c.name;
    EXPECT_EQ(mesh.vertices[3], (math::Vec3{0, -1, -1})) << c.name;
    EXPECT_EQ(mesh.faces[2], (mesh::Face{{2, 1, 3}})) << c.name;
    int uses[4] = {0, 0, 0, 0};
    for (std::uint32_t i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) ++uses[mesh.faces[i][k]];
    for (int v = 0; v < 4; ++v) EXPECT_EQ(uses[v], 3) << c.name << " vertex " << v;
    meshops::RefreshDerived(mesh, s.services, {}, meshops::RefreshMode::Full);
    EXPECT_EQ(mesh.edge_count, 6u) << c.name;
    EXPECT_EQ(mesh.chunk_count, 1u) << c.name;
  }
}

}  // namespace
}  // namespace varnel::procedural
