// Test support for the render tests: a headless system with a tiny view and planes, the angle
// table filled, and a mesh filled straight into the MeshStore.
#pragma once

#include <cstring>
#include <vector>

#include "app/layout.h"
#include "app/render_arena.h"
#include "math/vector_ops.h"
#include "mesh/mesh_arrays.h"
#include "procedural/images.h"
#include "procedural/lights.h"
#include "support/system_fixture.h"

namespace varnel::test {

struct TinyView {
  // A view of exactly view_width x view_height (multiples of 4) at zoom view_height / 2.
  explicit TinyView(int view_width = 80, int view_height = 60) : s(*h.system) {
    app::ApplyLayoutRule(s.layout, static_cast<std::uint32_t>(view_width + 400),
                         static_cast<std::uint32_t>(view_height + 72));  // VH = floor4(floor4(H) - 70)
    app::ReserveRenderArena(s.arena, s.memory, Pixels());
    math::FillSinCosTable(s.sin_cos);
    s.view.zoom_factor = static_cast<float>(s.layout.view_height / 2);
  }
  HeadlessSystem h;
  app::System& s;

  int W() const { return s.layout.view_width; }
  int H() const { return s.layout.view_height; }
  std::size_t Pixels() const { return static_cast<std::size_t>(s.layout.view_width) * s.layout.view_height; }
  std::uint32_t& C(int x, int y) { return s.arena.color_buffer[static_cast<std::size_t>(y) * W() + x]; }
  std::int32_t& DI(int x, int y) { return s.arena.depth_int()[static_cast<std::size_t>(y) * W() + x]; }
  float& DF(int x, int y) { return s.arena.depth_float()[static_cast<std::size_t>(y) * W() + x]; }

  // Vertices in object space (the view shows -1..1 in y over its height), faces, and normals:
  // every vertex normal n, every face normal face_normal. The frame's geometry has room for the
  // object (for the tests that fill it by hand).
  void SetMesh(const std::vector<math::Vec3>& vertices, const std::vector<mesh::Face>& faces, math::Vec3 n = {0, 0, -1},
               math::Vec3 face_normal = {0, 0, -1}) {
    mesh::MeshStore& m = s.mesh;
    m.vertex_count = static_cast<std::uint32_t>(vertices.size());
    m.face_count = static_cast<std::uint32_t>(faces.size());
    mesh::AllocateMeshArrays(m, s.memory, mesh::MeshAllocation::Replace);
    std::memcpy(m.vertices.data(), vertices.data(), vertices.size() * sizeof(math::Vec3));
    std::memcpy(m.faces.data(), faces.data(), faces.size() * sizeof(mesh::Face));
    for (std::uint32_t v = 0; v < m.vertex_count; ++v) m.vertex_normals[v] = n;
    for (std::uint32_t f = 0; f < m.face_count; ++f) m.face_normals[f] = face_normal;
    render::ReserveObjectGeometry(s.frame_geometry, m, true, s.memory);
  }
  void Mode(int mode) { s.panel.SetState(app::Button::DrModel, static_cast<std::uint8_t>(mode)); }
};

// The lights and images as start-up makes them, with the stripe texture and a random bump map
// from the system's generator (seed it first).
inline void MakeLightsAndImages(app::System& s) {
  procedural::NormaliseLightRecords(s.lights);
  procedural::NormaliseLightTable(s.lights);
  procedural::BuildSphereLightMap(s.lights, s.images);
  procedural::BuildEnvironmentMap(s.lights, s.images);
  procedural::BuildBumpMap(s.images, s.rng, procedural::BumpSource::Random);
  procedural::MakeStripeTexture(s.images);
  procedural::ComputeLightPositions(s.lights);
}

}  // namespace varnel::test
