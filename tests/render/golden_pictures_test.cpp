// Golden pictures of the drawing models and the overlays: a small torus drawn by the whole frame
// render on a 96 x 72 view, one picture per model and per option that changes how a frame is
// drawn, and each overlay over a flat-shaded frame (with the PickBuffer and HandleMap digested
// beside the picture). Each picture must match its golden file exactly, and the slack after the
// planes must come back untouched. Regenerate with VARNEL_UPDATE_GOLDEN=1 (see support/golden.h)
// and look at them.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/system.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "procedural/lights.h"
#include "render/edit_overlay.h"
#include "render/frame_render.h"
#include "render/overlays.h"
#include "render/render_fixture.h"
#include "support/golden.h"

namespace varnel::render {
namespace {

using app::Button;

constexpr std::uint32_t kPoison = 0xA5C3E10Fu;
constexpr std::size_t kSlackWords = 32768;  // the colour plane's slack past N pixels

// An overlay drawn over the frame on the frame's planes, with its data set on the spot.
using Overlay = void (*)(app::System&);

struct Case {
  const char* name;
  int mode;
  const char* description;
  std::vector<std::pair<Button, std::uint8_t>> states;  // options besides the start-up states
  Overlay overlay = nullptr;
  std::uint32_t torus_rows = 10, torus_columns = 14;  // a coarser torus where markers would cover it
};

OverlayPlanes PlanesOf(app::System& s) {
  return {s.arena.color_buffer, s.arena.pick_buffer, s.arena.handle_map, s.arena.handle_map_bytes,
          s.layout.view_width, s.layout.view_height};
}
std::span<const Vec3> Screen(const app::System& s) { return {s.mesh.screen_vertices.data(), s.mesh.vertex_count}; }
std::span<const Face> Faces(const app::System& s) { return {s.mesh.faces.data(), s.mesh.face_count}; }
std::span<const Edge> Edges(const app::System& s) { return {s.mesh.edge_list.data(), s.mesh.edge_count}; }

void FaceNormals(app::System& s) {
  DrawFaceNormals(PlanesOf(s), Screen(s), Faces(s), {s.mesh.rotated_face_normals.data(), s.mesh.face_count});
}
void VertexNormals(app::System& s) {
  DrawVertexNormals(PlanesOf(s), Screen(s), {s.mesh.rotated_vertex_normals.data(), s.mesh.vertex_count});
}
// One patch bulging over the middle of the view, its corner point grabbed and dragged.
void BezierNet(app::System& s) {
  std::array<procedural::PatchIndices, 1> patch{};
  std::array<Vec3, 16> points{};
  for (std::uint16_t i = 0; i < 16; ++i) {
    const int r = i / 4, c = i % 4;
    patch[0][i] = i;
    points[i] = {14.0f + 20.0f * c + (r == 1 || r == 2 ? 4.0f : 0.0f), 8.0f + 17.0f * r + (c == 1 || c == 2 ? -3.0f : 0.0f),
                 0};
  }
  BezierDrag drag;
  drag.active = true;
  drag.grabbed_index = 15;
  drag.start = {300, 300};
  drag.current = {296, 303};
  DrawBezierOverlay(PlanesOf(s), patch, points, drag);
}
// Every third edge marked as collided.
void CollidedEdges(app::System& s) {
  MeshStore& m = s.mesh;
  m.collided_edge_marks = s.memory.Obtain<std::uint8_t>(m.edge_count / 8 + 32);
  for (std::uint32_t i = 0; i < m.edge_count; i += 3) m.collided_edge_marks[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  DrawCollidedEdges(PlanesOf(s), Screen(s), Edges(s), {m.collided_edge_marks.data(), m.collided_edge_marks.capacity()});
}
// Four chunks of rings of faces, numbered so that two differ only in their high bits.
void ChunkMarkers(app::System& s) {
  MeshStore& m = s.mesh;
  m.chunk_ids = s.memory.ObtainElements<std::uint16_t>(m.face_count);
  const std::uint16_t ids[4] = {1, 2, 0x8001, 7};
  for (std::uint32_t f = 0; f < m.face_count; ++f) m.chunk_ids[f] = ids[(f / 14) % 4];
  if (const auto state = DrawChunkMarkers(PlanesOf(s), Screen(s), Faces(s), {m.chunk_ids.data(), m.face_count}))
    s.rng.state = *state;
}
// Every vertex not a multiple of 3 seen from outside; the others marked.
void InsideVertices(app::System& s) {
  MeshStore& m = s.mesh;
  m.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(m.vertex_count / 8 + 1);
  for (std::uint32_t v = 0; v < m.vertex_count; ++v)
    if (v % 3 != 0) m.inside_vertex_marks[v / 8] |= static_cast<std::uint8_t>(1u << (v % 8));
  DrawInsideVertexMarks(PlanesOf(s), Screen(s), {m.inside_vertex_marks.data(), m.vertex_count / 8 + 1});
}
void TextureArea(app::System& s) { DrawTextureArea(PlanesOf(s), {12.4f, 9.0f}, {70.0f, 60.6f}); }
void EditMarkers(app::System& s, EditMode mode) {
  const MeshStore& m = s.mesh;
  DrawEditMarkers(PlanesOf(s), mode, s.panel.State(Button::Culling) != 1,
                  {Screen(s), {m.rotated_vertex_normals.data(), m.vertex_count}, Faces(s), Edges(s)});
}
void EditVertices(app::System& s) { EditMarkers(s, EditMode::Vertex); }
void EditFaces(app::System& s) { EditMarkers(s, EditMode::Face); }
void EditEdges(app::System& s) { EditMarkers(s, EditMode::Edge); }

// The torus seen from above and a little from the side, with the start-up lights, images and
// options, the depth and picture planes poisoned before the frame.
struct GoldenScene {
  explicit GoldenScene(const Case& c) {
    app::System& s = v.s;
    s.rng.state = 11;
    procedural::NormaliseLightRecords(s.lights);
    procedural::NormaliseLightTable(s.lights);
    procedural::BuildSphereLightMap(s.lights, s.images);
    procedural::BuildEnvironmentMap(s.lights, s.images);
    procedural::BuildBumpMap(s.images, s.rng, s.panel.State(Button::Bumps));
    procedural::MakeStripeTexture(s.images);
    procedural::ComputeLightPositions(s.lights);
    for (const auto& [button, state] : c.states) s.panel.SetState(button, state);
    if (s.panel.State(Button::Texture) == 1) procedural::MakeXorTexture(s.images);
    if (s.panel.State(Button::Bumps) == 1) procedural::BuildBumpMap(s.images, s.rng, 1);
    const test::Generated torus = test::Torus(c.torus_rows, c.torus_columns);
    test::SetMesh(s.mesh, s.memory, torus.vertices, torus.faces);
    meshops::RebuildDerived(s.mesh, s.services, app::CurrentTextureMapping(s));
    s.view.angle_y = 21;
    s.view.angle_z = 9;
    s.view.angle_x = 47;
    v.Mode(c.mode);
    const std::size_t n = v.Pixels();
    // A picture for the motion-blur pass to fade, and poison everywhere else.
    for (std::size_t p = 0; p < n; ++p) s.arena.color_buffer[p] = static_cast<std::uint32_t>(p * 2654435761u) >> 8;
    std::fill_n(s.arena.color_buffer + n, kSlackWords, kPoison);
    std::fill_n(s.arena.depth_buffer, s.arena.depth_buffer_bytes / 4, kPoison);
  }

  test::GoldenPicture Draw(Overlay overlay) {
    const std::size_t n = v.Pixels();
    std::fill_n(v.s.arena.pick_buffer, n, 0xFFFFFFFFu);
    FrameRender(v.s);
    if (overlay) overlay(v.s);
    test::GoldenPicture picture{v.W(), v.H(), {v.s.arena.color_buffer, v.s.arena.color_buffer + n}, {}};
    const std::size_t layers = v.s.panel.State(Button::DrModel) == 19 ? 4 : 1;
    picture.other.assign(v.s.arena.depth_buffer, v.s.arena.depth_buffer + layers * n);
    if (overlay) {
      picture.other.insert(picture.other.end(), v.s.arena.pick_buffer, v.s.arena.pick_buffer + n);
      for (std::size_t i = 0; i < n / 4; ++i) picture.other.push_back(v.s.arena.handle_map[i]);
    }
    return picture;
  }

  bool SlackUntouched() const {
    const std::size_t n = v.Pixels();
    for (std::size_t p = n; p < n + kSlackWords; ++p)
      if (v.s.arena.color_buffer[p] != kPoison) return false;
    const std::size_t layers = v.s.panel.State(Button::DrModel) == 19 ? 4 : 1;
    for (std::size_t p = layers * n; p < v.s.arena.depth_buffer_bytes / 4; ++p)
      if (v.s.arena.depth_buffer[p] != kPoison) return false;
    return true;
  }

  test::TinyView v{96, 72};
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"model00_shadow_spot", 0, "Shadow + spot light", {}},
      {"model01_flat", 1, "Flat Shading", {}},
      {"model02_gouraud", 2, "Gouraud Shading", {}},
      {"model03_environment", 3, "Spherical Environment Mapping", {}},
      {"model04_bump", 4, "Bump Mapping", {}},
      {"model05_texture", 5, "Texture Maping", {}},
      {"model06_gouraud_texture", 6, "Gouraud Shading and Texture Mapping", {}},
      {"model07_double_texture", 7, "Double Texture Mapping", {}},
      {"model08_bump_texture", 8, "Bump and Texture Mapping Pararell", {}},
      {"model09_shaded_line", 9, "Gouraud Shaded Line", {}},
      {"model10_float_flat", 10, "Flat Shading with Float zBuffer", {}},
      {"model11_textured_line_env", 11, "Textured Line - Env. Mapping", {}},
      {"model12_textured_line", 12, "Textured Line", {}},
      {"model13_simple_line", 13, "Simple line without z coord. interp.", {}},
      {"model14_nodes", 14, "Nodes of object", {}},
      {"model01_flat_culling", 1, "Flat Shading, culling on", {{Button::Culling, 0}}},
      {"model09_shaded_line_culling", 9, "Gouraud Shaded Line, culling on", {{Button::Culling, 0}}},
      {"model02_gouraud_culling", 2, "Gouraud Shading, culling on", {{Button::Culling, 0}}},
      {"model06_gouraud_texture_culling", 6, "Gouraud texture, culling on", {{Button::Culling, 0}}},
      {"model00_shadow_culling", 0, "Shadow + spot light, culling on", {{Button::Culling, 0}}},
      {"model02_gouraud_blur", 2, "Gouraud Shading over the motion-blur pass", {{Button::MotBlur, 0}}},
      {"model05_texture_blur", 5, "Texture Maping over the motion-blur pass", {{Button::MotBlur, 0}}},
      {"model10_float_flat_blur", 10, "Float-depth flat over the motion-blur pass", {{Button::MotBlur, 0}}},
      {"model02_gouraud_four_workers", 2, "Gouraud Shading with \"Ray shdows\" on (four workers)",
       {{Button::RayShdows, 1}}},
      {"model07_double_texture_four_workers", 7, "Double texture with \"Ray shdows\" on (four workers)",
       {{Button::RayShdows, 1}}},
      {"model05_texture_xor_spherical", 5, "Texture Maping, xor texture, spherical mapping",
       {{Button::Texture, 1}, {Button::TexMapp, 3}}},
      {"model04_bump_from_texture", 4, "Bump Mapping, bumps from the xor texture",
       {{Button::Texture, 1}, {Button::Bumps, 1}}},
      {"overlay_face_normals", 1, "Face normals over Flat Shading", {}, FaceNormals},
      {"overlay_vertex_normals", 1, "Vertex normals over Flat Shading", {}, VertexNormals},
      {"overlay_bezier_net", 1, "Bezier control net and markers, corner point dragged", {}, BezierNet},
      {"overlay_collided_edges", 1, "Every third edge marked as collided", {}, CollidedEdges},
      {"overlay_chunk_markers", 1, "Chunk markers of four chunks, torus 5 x 7", {}, ChunkMarkers, 5, 7},
      {"overlay_inside_vertices", 1, "Inside-vertex marks of every third vertex", {}, InsideVertices},
      {"overlay_texture_area", 1, "Texture area outline and corner handles", {}, TextureArea},
      {"overlay_edit_vertices", 1, "Mesh-edit markers, vert, culling on, torus 5 x 7", {{Button::Culling, 0}},
       EditVertices, 5, 7},
      {"overlay_edit_faces", 1, "Mesh-edit markers, face, torus 5 x 7", {}, EditFaces, 5, 7},
      {"overlay_edit_edges", 1, "Mesh-edit markers, edge, torus 5 x 7", {}, EditEdges, 5, 7},
  };
  return cases;
}

TEST(GoldenPictures, EveryBuiltModelMatchesItsPicture) {
  for (const Case& c : Cases()) {
    GoldenScene scene(c);
    const test::GoldenPicture picture = scene.Draw(c.overlay);
    EXPECT_EQ(test::CompareWithGolden(c.name, c.description, picture), "") << c.name;
    EXPECT_TRUE(scene.SlackUntouched()) << c.name << ": a write past the planes";
  }
}

// One manifest for every golden picture of the suite; this file's own cases must all be in it.
TEST(GoldenPictures, ManifestListsTheCases) {
  const std::vector<std::string> names = test::GoldenManifestNames();
  const std::set<std::string> listed(names.begin(), names.end());
  EXPECT_EQ(listed.size(), names.size()) << "a name listed twice";
  for (const Case& c : Cases()) EXPECT_TRUE(listed.count(c.name)) << c.name;
}

}  // namespace
}  // namespace varnel::render
