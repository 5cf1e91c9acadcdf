// Test support for the report and the repairs: the drawn solids of their tests, put into a
// MeshStore with their services.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "../support/mesh_services.h"
#include "mesh_builders.h"

namespace varnel::test {

// A MeshServices holding one generated object.
struct SurfaceFixture : MeshServices {
  explicit SurfaceFixture(const Generated& g) { SetMesh(mesh, memory, g.vertices, g.faces); }
};

// The cube of side 2 half around centre, wound outwards (AppendCube).
inline Generated CubeOf(float half, math::Vec3 centre = {}) {
  Generated g;
  AppendCube(g, half, centre);
  return g;
}

// The unit cube without its +x side (the first two faces of AppendCube): one square hole.
inline Generated OpenCube() {
  Generated g = CubeOf(0.5f);
  g.faces.erase(g.faces.begin(), g.faces.begin() + 2);
  return g;
}

// The cube of side 2 with every side on four vertices of its own, as files split vertices at
// texture seams: 24 vertices at 8 positions.
inline Generated SplitCube() {
  const Generated cube = CubeOf(1);
  Generated g;
  for (std::size_t q = 0; q < cube.faces.size(); q += 2) {
    const auto base = static_cast<std::uint32_t>(g.vertices.size());
    const mesh::Face a = cube.faces[q], b = cube.faces[q + 1];  // (p0 p1 p2) and (p0 p2 p3)
    for (std::uint32_t i : {a[0], a[1], a[2], b[2]}) g.vertices.push_back(cube.vertices[i]);
    g.faces.push_back({{base, base + 1, base + 2}});
    g.faces.push_back({{base, base + 2, base + 3}});
  }
  return g;
}

// A closed torus wound outwards (Torus winds into the tube).
inline Generated OutwardTorus(std::uint32_t rows, std::uint32_t columns) {
  Generated g = Torus(rows, columns);
  for (mesh::Face& f : g.faces) std::swap(f[1], f[2]);
  return g;
}

// Every face of the object twice, the copies after the originals.
inline Generated Doubled(Generated g) {
  const std::size_t n = g.faces.size();
  for (std::size_t f = 0; f < n; ++f) g.faces.push_back(g.faces[f]);
  return g;
}

// A random half of the faces turned round (their last two indices swapped).
inline Generated HalfFlipped(Generated g, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (mesh::Face& f : g.faces)
    if (rng() & 1) std::swap(f[1], f[2]);
  return g;
}

// Two objects side by side in one.
inline Generated Joined(Generated a, const Generated& b) {
  const auto base = static_cast<std::uint32_t>(a.vertices.size());
  a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (const mesh::Face& f : b.faces) a.faces.push_back({{f[0] + base, f[1] + base, f[2] + base}});
  return a;
}

}  // namespace varnel::test
