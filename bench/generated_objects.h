// The objects the frame benchmark generates: the llvmpipe peer's torus (the same triangles as its
// --torus) and a subdivided sphere of a chosen size.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "math/vec.h"
#include "mesh/mesh_store.h"

namespace varnel::bench {

struct GeneratedObject {
  std::vector<math::Vec3> vertices;
  std::vector<mesh::Face> faces;
};

// The peer's torus: around the z axis, ring radius 1, tube radius 0.4, rings = 2 sides, two
// triangles per quad, then centred and scaled so that its largest side spans -1..1.
inline GeneratedObject MakeTorus(long want) {
  want = std::max(want, 8L);
  const int sides = std::max(3, static_cast<int>(std::lround(std::sqrt(want / 4.0))));
  const int rings = std::max(3, static_cast<int>(std::lround(want / (2.0 * sides))));
  constexpr double kPi = 3.14159265358979323846;
  GeneratedObject t;
  for (int i = 0; i < rings; ++i) {
    const double u = 2 * kPi * i / rings;
    for (int j = 0; j < sides; ++j) {
      const double v = 2 * kPi * j / sides;
      const double rr = 1.0 + 0.4 * std::cos(v);
      t.vertices.push_back({static_cast<float>(rr * std::cos(u)), static_cast<float>(rr * std::sin(u)),
                            static_cast<float>(0.4 * std::sin(v))});
    }
  }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>((i % rings) * sides + (j % sides)); };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      t.faces.push_back({{a, b, c}});
      t.faces.push_back({{a, c, d}});
    }
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (const math::Vec3& p : t.vertices) {
    const float c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], c[k]);
      hi[k] = std::max(hi[k], c[k]);
    }
  }
  const float s = 2.0f / std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  for (math::Vec3& p : t.vertices)
    p = {(p.x - 0.5f * (lo[0] + hi[0])) * s, (p.y - 0.5f * (lo[1] + hi[1])) * s, (p.z - 0.5f * (lo[2] + hi[2])) * s};
  return t;
}

// A sphere of at least `want` faces: an octahedron whose faces are split into four, each edge at
// its middle (shared by both faces of the edge), until there are enough, every vertex then
// pushed out to the unit sphere; 8 x 4^k faces, the faces of one first face together.
inline GeneratedObject MakeSphere(long want) {
  GeneratedObject t;
  t.vertices = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  t.faces = {{{0, 2, 4}}, {{2, 1, 4}}, {{1, 3, 4}}, {{3, 0, 4}}, {{2, 0, 5}}, {{1, 2, 5}}, {{3, 1, 5}}, {{0, 3, 5}}};
  while (static_cast<long>(t.faces.size()) < want) {
    std::unordered_map<std::uint64_t, std::uint32_t> middles;
    auto middle = [&](std::uint32_t a, std::uint32_t b) {
      const std::uint64_t key = std::uint64_t{std::min(a, b)} << 32 | std::max(a, b);
      const auto [it, fresh] = middles.try_emplace(key, static_cast<std::uint32_t>(t.vertices.size()));
      if (fresh) {
        const math::Vec3 &p = t.vertices[a], &q = t.vertices[b];
        t.vertices.push_back({0.5f * (p.x + q.x), 0.5f * (p.y + q.y), 0.5f * (p.z + q.z)});
      }
      return it->second;
    };
    std::vector<mesh::Face> split;
    split.reserve(t.faces.size() * 4);
    for (const mesh::Face& f : t.faces) {
      const std::uint32_t a = f.v[0], b = f.v[1], c = f.v[2];
      const std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
      split.push_back({{a, ab, ca}});
      split.push_back({{ab, b, bc}});
      split.push_back({{ca, bc, c}});
      split.push_back({{ab, bc, ca}});
    }
    t.faces = std::move(split);
  }
  for (math::Vec3& p : t.vertices) {
    const float r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    p = {p.x / r, p.y / r, p.z / r};
  }
  return t;
}

}  // namespace varnel::bench
