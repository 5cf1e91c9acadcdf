// Generated objects and a headless system for the mesh processing benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "../tests/meshops/mesh_builders.h"
#include "app/panel_font.h"
#include "app/system.h"
#include "platform/headless_platform.h"

namespace varnel::bench {

struct BenchSystem {
  BenchSystem() : platform(app::kPanelFont, {1920, 1080}), system(app::MakeSystem(platform)) {}
  platform::HeadlessPlatform platform;
  std::unique_ptr<app::System> system;
};

// The tests' generated objects, so that the benchmarks time the same shapes.
using Object = test::Generated;

// A closed torus of about `faces` triangles (rows x columns quads, rows = 2 columns).
inline Object Torus(std::uint32_t faces) {
  const auto columns = static_cast<std::uint32_t>(std::sqrt(faces / 4.0));
  return test::Torus(faces / (2 * columns), columns);
}

// Tiles of 8 x 8 quads (81 vertices, 128 faces each, like tessellated patches) side by side in
// view pixels, 5 pixels per quad, each tile with its own border vertices: the weld joins the
// borders. About `faces` triangles; 81 / 128 vertices per face.
inline Object Tiles(std::uint32_t faces) {
  const std::uint32_t tiles = faces / 128;
  const auto per_row = static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(tiles))));
  Object o;
  for (std::uint32_t t = 0; t < tiles; ++t) {
    const float x0 = 40.0f * (t % per_row), y0 = 40.0f * (t / per_row);
    const auto base = static_cast<std::uint32_t>(o.vertices.size());
    for (int j = 0; j <= 8; ++j)
      for (int i = 0; i <= 8; ++i) {
        const float x = x0 + 5.0f * i, y = y0 + 5.0f * j;
        o.vertices.push_back({x, y, 30.0f * std::sin(x * 0.01f) * std::cos(y * 0.013f)});
      }
    for (std::uint32_t j = 0; j < 8; ++j)
      for (std::uint32_t i = 0; i < 8; ++i) {
        const std::uint32_t a = base + 9 * j + i, b = a + 1, c = a + 10, d = a + 9;
        o.faces.push_back({{a, b, c}});
        o.faces.push_back({{a, c, d}});
      }
  }
  return o;
}

// Puts the object into the mesh with every array obtained for it.
inline void Load(mesh::MeshStore& mesh, platform::Memory& memory, const Object& o) { test::SetMesh(mesh, memory, o.vertices, o.faces); }

// Vertices and faces back to the object's, in the arrays already held.
inline void Restore(mesh::MeshStore& mesh, const Object& o) {
  mesh.vertex_count = static_cast<std::uint32_t>(o.vertices.size());
  mesh.face_count = static_cast<std::uint32_t>(o.faces.size());
  std::copy(o.vertices.begin(), o.vertices.end(), mesh.vertices.data());
  std::copy(o.faces.begin(), o.faces.end(), mesh.faces.data());
}

}  // namespace varnel::bench
