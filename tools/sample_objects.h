// The generated sample objects: written into samples/ by make_samples and drawn or read by the
// benchmarks, so that both use the same triangles. Every face is wound counter-clockwise seen
// from outside.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "math/vector_ops.h"
#include "mesh/mesh_store.h"

namespace varnel::samples {

constexpr float kPi = 3.14159265358979f;

struct Object {
  std::vector<math::Vec3> points;
  std::vector<mesh::Face> faces;
};

// For a convex object around the origin: every face turned to face away from it.
inline void OrientOutward(Object& o) {
  for (mesh::Face& f : o.faces) {
    const math::Vec3 a = o.points[f[0]], b = o.points[f[1]], c = o.points[f[2]];
    if (math::Dot(math::Cross(math::Subtract(b, a), math::Subtract(c, a)), a) < 0) std::swap(f.v[1], f.v[2]);
  }
}

inline Object Cube(float half) {
  Object o;
  for (int i = 0; i < 8; ++i)
    o.points.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
  const std::uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    o.faces.push_back(mesh::Face{{q[0], q[1], q[2]}});
    o.faces.push_back(mesh::Face{{q[0], q[2], q[3]}});
  }
  OrientOutward(o);
  return o;
}

inline Object Tetrahedron(float size) {
  Object o;
  o.points = {{size, size, size}, {size, -size, -size}, {-size, size, -size}, {-size, -size, size}};
  o.faces = {mesh::Face{{0, 1, 2}}, mesh::Face{{0, 1, 3}}, mesh::Face{{0, 2, 3}}, mesh::Face{{1, 2, 3}}};
  OrientOutward(o);
  return o;
}

// rings around the main circle of radius big, segments around the tube of radius small.
inline Object Torus(std::uint32_t rings, std::uint32_t segments, float big, float small) {
  Object o;
  for (std::uint32_t i = 0; i < rings; ++i)
    for (std::uint32_t j = 0; j < segments; ++j) {
      const float a = 2 * kPi * i / rings, b = 2 * kPi * j / segments;
      o.points.push_back({(big + small * std::cos(b)) * std::cos(a), (big + small * std::cos(b)) * std::sin(a),
                          small * std::sin(b)});
    }
  const auto at = [&](std::uint32_t i, std::uint32_t j) { return (i % rings) * segments + j % segments; };
  for (std::uint32_t i = 0; i < rings; ++i)
    for (std::uint32_t j = 0; j < segments; ++j) {
      // Along the ring, then around the tube: the normal points out of the tube.
      o.faces.push_back(mesh::Face{{at(i, j), at(i + 1, j), at(i + 1, j + 1)}});
      o.faces.push_back(mesh::Face{{at(i, j), at(i + 1, j + 1), at(i, j + 1)}});
    }
  return o;
}

// stacks bands from pole to pole, slices around; one vertex at each pole.
inline Object Sphere(std::uint32_t stacks, std::uint32_t slices, float radius) {
  Object o;
  o.points.push_back({0, 0, radius});
  for (std::uint32_t i = 1; i < stacks; ++i)
    for (std::uint32_t j = 0; j < slices; ++j) {
      const float t = kPi * i / stacks, p = 2 * kPi * j / slices;
      o.points.push_back({radius * std::sin(t) * std::cos(p), radius * std::sin(t) * std::sin(p), radius * std::cos(t)});
    }
  const std::uint32_t south = static_cast<std::uint32_t>(o.points.size());
  o.points.push_back({0, 0, -radius});
  const auto at = [&](std::uint32_t i, std::uint32_t j) { return 1 + (i - 1) * slices + j % slices; };
  for (std::uint32_t j = 0; j < slices; ++j) {
    o.faces.push_back(mesh::Face{{0, at(1, j), at(1, j + 1)}});
    o.faces.push_back(mesh::Face{{south, at(stacks - 1, j + 1), at(stacks - 1, j)}});
  }
  for (std::uint32_t i = 1; i + 1 < stacks; ++i)
    for (std::uint32_t j = 0; j < slices; ++j) {
      o.faces.push_back(mesh::Face{{at(i, j), at(i + 1, j), at(i + 1, j + 1)}});
      o.faces.push_back(mesh::Face{{at(i, j), at(i + 1, j + 1), at(i, j + 1)}});
    }
  return o;
}

}  // namespace varnel::samples
