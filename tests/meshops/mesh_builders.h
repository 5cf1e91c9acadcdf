// Test support for the mesh processing tests: small meshes put into a MeshStore with all of its
// arrays, and generated objects (grids, tori, random soups).
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "mesh/mesh_arrays.h"
#include "mesh/mesh_store.h"

namespace varnel::test {

// Replaces the mesh by these vertices and faces, with every array obtained for them.
inline void SetMesh(mesh::MeshStore& mesh, platform::Memory& memory, const std::vector<math::Vec3>& vertices,
                    const std::vector<mesh::Face>& faces) {
  mesh.vertex_count = static_cast<std::uint32_t>(vertices.size());
  mesh.face_count = static_cast<std::uint32_t>(faces.size());
  mesh::AllocateMeshArrays(mesh, memory, mesh::MeshAllocation::Replace);
  for (std::size_t i = 0; i < vertices.size(); ++i) mesh.vertices[i] = vertices[i];
  for (std::size_t i = 0; i < faces.size(); ++i) mesh.faces[i] = faces[i];
}

inline std::vector<mesh::Face> FacesOf(const mesh::MeshStore& mesh) {
  return std::vector<mesh::Face>(mesh.faces.data(), mesh.faces.data() + mesh.face_count);
}
inline std::vector<math::Vec3> VerticesOf(const mesh::MeshStore& mesh) {
  return std::vector<math::Vec3>(mesh.vertices.data(), mesh.vertices.data() + mesh.vertex_count);
}

// A closed torus of rows x columns quads, two triangles each: every edge is shared by two faces.
struct Generated {
  std::vector<math::Vec3> vertices;
  std::vector<mesh::Face> faces;
};
inline Generated Torus(std::uint32_t rows, std::uint32_t columns) {
  Generated g;
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      const float a = 6.2831853f * r / rows, b = 6.2831853f * c / columns;
      g.vertices.push_back({(2 + std::cos(b)) * std::cos(a), (2 + std::cos(b)) * std::sin(a), std::sin(b)});
    }
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      const std::uint32_t a = r * columns + c, b = r * columns + (c + 1) % columns;
      const std::uint32_t d = ((r + 1) % rows) * columns + c, e = ((r + 1) % rows) * columns + (c + 1) % columns;
      g.faces.push_back({{a, b, e}});
      g.faces.push_back({{a, e, d}});
    }
  return g;
}

// A random soup: vertices on a coarse lattice (so that many pairs sit exactly at a tolerance's
// boundary) or anywhere in a box, faces on random vertices (some degenerate, some vertices unused).
inline Generated RandomSoup(std::uint32_t seed, std::uint32_t vertex_count, std::uint32_t face_count, bool lattice,
                            float extent) {
  std::mt19937 rng(seed);
  Generated g;
  std::uniform_int_distribution<int> step(0, static_cast<int>(extent));
  std::uniform_real_distribution<float> any(0.0f, extent);
  for (std::uint32_t i = 0; i < vertex_count; ++i) {
    if (lattice)
      g.vertices.push_back({static_cast<float>(step(rng)), static_cast<float>(step(rng)), static_cast<float>(step(rng))});
    else
      g.vertices.push_back({any(rng), any(rng), any(rng)});
  }
  std::uniform_int_distribution<std::uint32_t> pick(0, vertex_count - 1);
  for (std::uint32_t f = 0; f < face_count; ++f) g.faces.push_back({{pick(rng), pick(rng), pick(rng)}});
  return g;
}

}  // namespace varnel::test

namespace varnel::test {

// Two rows x columns tori through each other, the second with y and z swapped (standing in the
// xz plane) and moved 1.5 along x: a closed object whose surface intersects itself along two
// loops, with faces and vertices of each torus inside the other. Every face's normal
// (B - A) x (C - B) points outwards: Torus's faces point into the tube, so the first torus takes
// the other corner order, and the swap mirrors the second, which turns its faces out already.
inline Generated LinkedTori(std::uint32_t rows, std::uint32_t columns) {
  Generated a = Torus(rows, columns);
  for (mesh::Face& f : a.faces) std::swap(f[1], f[2]);
  const Generated b = Torus(rows, columns);
  const auto base = static_cast<std::uint32_t>(a.vertices.size());
  for (const math::Vec3& p : b.vertices) a.vertices.push_back({p.x + 1.5f, p.z, p.y});
  for (const mesh::Face& f : b.faces) a.faces.push_back({{f[0] + base, f[1] + base, f[2] + base}});
  return a;
}

}  // namespace varnel::test

namespace varnel::test {

// Appends an axis-aligned cube of half-size `half` around `centre`: 8 corners (corner i has +x
// when bit 0 is set, +y for bit 1, +z for bit 2) and 12 faces whose normals (B - A) x (C - B)
// point outwards.
inline void AppendCube(Generated& g, float half, math::Vec3 centre = {}) {
  const auto base = static_cast<std::uint32_t>(g.vertices.size());
  for (std::uint32_t i = 0; i < 8; ++i)
    g.vertices.push_back({centre.x + ((i & 1) ? half : -half), centre.y + ((i & 2) ? half : -half),
                          centre.z + ((i & 4) ? half : -half)});
  // Each side's corners counter-clockwise seen from outside.
  const std::uint32_t quads[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                     {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& q : quads) {
    g.faces.push_back({{base + q[0], base + q[1], base + q[2]}});
    g.faces.push_back({{base + q[0], base + q[2], base + q[3]}});
  }
}

// A closed sphere of radius 1 with rows x columns quads (the poles closed by fans), normals
// pointing outwards.
inline Generated Sphere(std::uint32_t rows, std::uint32_t columns) {
  Generated g;
  g.vertices.push_back({0, 0, -1});  // south pole
  for (std::uint32_t r = 1; r < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      const float lat = 3.14159265f * (static_cast<float>(r) / rows - 0.5f);
      const float lon = 6.2831853f * static_cast<float>(c) / columns;
      g.vertices.push_back({std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)});
    }
  const auto north = static_cast<std::uint32_t>(g.vertices.size());
  g.vertices.push_back({0, 0, 1});
  auto ring = [columns](std::uint32_t r, std::uint32_t c) { return 1 + (r - 1) * columns + c % columns; };
  for (std::uint32_t c = 0; c < columns; ++c) g.faces.push_back({{0, ring(1, c + 1), ring(1, c)}});
  for (std::uint32_t r = 1; r + 1 < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      g.faces.push_back({{ring(r, c), ring(r, c + 1), ring(r + 1, c + 1)}});
      g.faces.push_back({{ring(r, c), ring(r + 1, c + 1), ring(r + 1, c)}});
    }
  for (std::uint32_t c = 0; c < columns; ++c) g.faces.push_back({{north, ring(rows - 1, c), ring(rows - 1, c + 1)}});
  return g;
}

}  // namespace varnel::test
