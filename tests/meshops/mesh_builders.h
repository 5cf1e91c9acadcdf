// Test support for the mesh processing tests: small meshes put into a MeshStore with all of its
// arrays, and generated objects (grids, tori, random soups).
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "mesh/mesh_arrays.h"
#include "mesh/mesh_store.h"

namespace varnel::test {

// Replaces the mesh by these vertices and faces, with every array obtained for them.
inline void SetMesh(MeshStore& mesh, Memory& memory, const std::vector<Vec3>& vertices,
                    const std::vector<Face>& faces) {
  mesh.vertex_count = static_cast<std::uint32_t>(vertices.size());
  mesh.face_count = static_cast<std::uint32_t>(faces.size());
  mesh::AllocateMeshArrays(mesh, memory, mesh::MeshAllocation::Replace);
  for (std::size_t i = 0; i < vertices.size(); ++i) mesh.vertices[i] = vertices[i];
  for (std::size_t i = 0; i < faces.size(); ++i) mesh.faces[i] = faces[i];
}

inline std::vector<Face> FacesOf(const MeshStore& mesh) {
  return std::vector<Face>(mesh.faces.data(), mesh.faces.data() + mesh.face_count);
}
inline std::vector<Vec3> VerticesOf(const MeshStore& mesh) {
  return std::vector<Vec3>(mesh.vertices.data(), mesh.vertices.data() + mesh.vertex_count);
}

// A closed torus of rows x columns quads, two triangles each: every edge is shared by two faces.
struct Generated {
  std::vector<Vec3> vertices;
  std::vector<Face> faces;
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
