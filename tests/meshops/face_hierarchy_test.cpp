// The FaceHierarchy: its searches against the plain loop over every face, built on one thread
// and on the workers, and the faces it leaves out or keeps aside.

#include "meshops/face_hierarchy.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "meshops/mesh_builders.h"
#include "meshops/segment_hits_triangle.h"

namespace varnel::meshops {
namespace {

struct Query {
  math::Vec3 origin, direction;
  float length;
};

// Random segments through the unit box, of every length from a hair to the whole box.
std::vector<Query> RandomQueries(std::uint32_t seed, int count, float extent) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> any(-0.2f * extent, 1.2f * extent);
  std::uniform_real_distribution<float> scale(0.001f, 1.0f);
  std::vector<Query> out;
  while (static_cast<int>(out.size()) < count) {
    const math::Vec3 a{any(rng), any(rng), any(rng)}, b{any(rng), any(rng), any(rng)};
    const float s = scale(rng);
    const math::Vec3 d{(b.x - a.x) * s, (b.y - a.y) * s, (b.z - a.z) * s};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > 0)) continue;
    out.push_back({a, {d.x / length, d.y / length, d.z / length}, length});
  }
  return out;
}

TEST(FaceHierarchy, SearchesMatchThePlainLoopBuiltEitherWay) {
  // Over 4096 faces, so that the build on the workers spreads its subtrees; the lattice soup puts
  // many corners, edges and faces exactly on one another.
  for (const bool lattice : {false, true}) {
    const test::Generated g = test::RandomSoup(lattice ? 5 : 6, 3000, 6000, lattice, lattice ? 12.0f : 1.0f);
    const auto v = static_cast<std::uint32_t>(g.vertices.size()), f = static_cast<std::uint32_t>(g.faces.size());
    platform::Memory memory;
    platform::Workers workers;
    FaceHierarchy alone, spread;
    alone.Build(g.vertices.data(), v, g.faces.data(), f, memory);
    spread.Build(g.vertices.data(), v, g.faces.data(), f, memory, &workers);
    EXPECT_EQ(alone.node_count(), spread.node_count());
    int hits = 0;
    for (const Query& q : RandomQueries(9, 400, lattice ? 12.0f : 1.0f)) {
      auto test = [&](std::uint32_t i) {
        const mesh::Face& face = g.faces[i];
        return SegmentHitsTriangle(q.direction, q.origin, g.vertices[face[0]], g.vertices[face[1]], g.vertices[face[2]],
                                   q.length, true)
            .hit;
      };
      std::uint32_t first = FaceHierarchy::kNoFace;
      for (std::uint32_t i = 0; i < f && first == FaceHierarchy::kNoFace; ++i)
        if (test(i)) first = i;
      hits += first != FaceHierarchy::kNoFace;
      for (const FaceHierarchy* h : {&alone, &spread}) {
        ASSERT_EQ(h->AnyHit(q.origin, q.direction, q.length, test), first != FaceHierarchy::kNoFace);
        ASSERT_EQ(h->LowestHit(q.origin, q.direction, q.length, test), first);
      }
    }
    EXPECT_GT(hits, 100) << "the segments must meet faces";
  }
}

// Faces naming a missing vertex are never offered; a face with a non-finite corner is offered to
// every query (the plain loop would test it too); duplicates of one face all sit in the tree.
TEST(FaceHierarchy, LeftOutKeptAsideAndDuplicateFaces) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<math::Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {inf, 0, 0}};
  std::vector<mesh::Face> faces = {{{0, 1, 9}}, {{0, 1, 3}}};
  for (int i = 0; i < 300; ++i) faces.push_back({{0, 1, 2}});
  platform::Memory memory;
  FaceHierarchy h;
  h.Build(v.data(), 4, faces.data(), static_cast<std::uint32_t>(faces.size()), memory);
  std::vector<int> offered(faces.size());
  // A segment far away from the unit triangle: only the face kept aside is offered.
  EXPECT_FALSE(h.AnyHit({50, 50, 50}, {0, 0, 1}, 1, [&](std::uint32_t f) {
    ++offered[f];
    return false;
  }));
  EXPECT_EQ(offered[0], 0);
  EXPECT_EQ(offered[1], 1);
  for (std::size_t f = 2; f < faces.size(); ++f) EXPECT_EQ(offered[f], 0) << f;
  // Through the triangle: the lowest of its copies is found.
  auto through = [&](std::uint32_t f) {
    return f >= 2 &&
           SegmentHitsTriangle({0, 0, 1}, {0.2f, 0.2f, -1}, v[faces[f][0]], v[faces[f][1]], v[faces[f][2]], 2, true)
               .hit;
  };
  EXPECT_EQ(h.LowestHit({0.2f, 0.2f, -1}, {0, 0, 1}, 2, through), 2u);
  EXPECT_TRUE(h.AnyHit({0.2f, 0.2f, -1}, {0, 0, 1}, 2, through));
  // An empty hierarchy finds nothing.
  FaceHierarchy empty;
  empty.Build(v.data(), 4, faces.data(), 0, memory);
  EXPECT_FALSE(empty.AnyHit({0, 0, -1}, {0, 0, 1}, 2, [](std::uint32_t) { return true; }));
  EXPECT_EQ(empty.LowestHit({0, 0, -1}, {0, 0, 1}, 2, [](std::uint32_t) { return true; }), FaceHierarchy::kNoFace);
}

}  // namespace
}  // namespace varnel::meshops
