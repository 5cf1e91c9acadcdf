// Golden pictures of the drawing models and the overlays: a small torus drawn by the whole frame
// render on a 96 x 72 view, one picture per model and per option that changes how a frame is
// drawn, and each overlay over a flat-shaded frame, switched on by its option with the data its
// command would have made set directly (the PickBuffer and HandleMap digested beside the
// picture). Each picture must match its golden file exactly, and the slack after the planes must
// come back untouched. Regenerate with VARNEL_UPDATE_GOLDEN=1 (see support/golden.h) and look at
// them.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/options.h"
#include "app/system.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "pixel/fur.h"
#include "platform/cpu.h"
#include "procedural/lights.h"
#include "render/drawing_models.h"
#include "render/edit_overlay.h"
#include "render/frame_render.h"
#include "render/render_fixture.h"
#include "support/golden.h"

namespace varnel::render {
namespace {

using app::Button;

constexpr std::uint32_t kPoison = 0xA5C3E10Fu;
constexpr std::size_t kSlackWords = 32768;  // the colour plane's slack past N pixels

// Data a command would have made for an overlay, set straight into the system before the frame.
using Setup = void (*)(app::System&);

struct Case {
  const char* name;
  int mode;
  const char* description;
  std::vector<std::pair<Button, std::uint8_t>> states;  // options besides the start-up states
  Setup setup = nullptr;                                // an overlay's data; its planes are digested
  std::uint32_t torus_rows = 10, torus_columns = 14;    // a coarser torus where markers would cover it
  // The torus's faces wound the other way, so that its normals point out of it, toward lights
  // in front (the models lit per pixel mostly show only the side the normals face).
  bool outward = false;
};

// One patch of a 4 x 4 net over -0.8 .. 0.8, its middle raised, the last point grabbed and
// dragged 4 pixels left and 3 down.
constexpr std::array<procedural::PatchIndices, 1> kOnePatch = {
    {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
void BezierNet(app::System& s) {
  s.bezier.patch_table = kOnePatch;
  s.bezier.control_point_count = 16;
  for (int i = 0; i < 16; ++i) {
    const int r = i / 4, c = i % 4;
    const bool middle = (r == 1 || r == 2) && (c == 1 || c == 2);
    s.bezier.control_points[static_cast<std::size_t>(i)] = {-0.8f + 0.53f * c, -0.8f + 0.53f * r, middle ? -0.5f : 0.0f};
  }
  procedural::BezierDrag& drag = s.edit.bezier_drag;
  drag.active = true;
  drag.grabbed_index = 15;
  drag.start = {300, 300};
  drag.current = {296, 303};
}
// Every third edge marked as collided.
void CollidedEdges(app::System& s) {
  mesh::MeshStore& m = s.mesh;
  m.collided_edge_marks = s.memory.Obtain<std::uint8_t>(m.edge_count / 8 + 32);
  for (std::uint32_t i = 0; i < m.edge_count; i += 3) m.collided_edge_marks[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
}
// Four chunks of rings of faces, numbered so that two differ only in their high bits.
void ChunkMarkers(app::System& s) {
  mesh::MeshStore& m = s.mesh;
  const std::uint16_t ids[4] = {1, 2, 0x8001, 7};
  for (std::uint32_t f = 0; f < m.face_count; ++f) m.chunk_ids[f] = ids[(f / 14) % 4];
  m.chunk_count = 4;
}
// Every vertex not a multiple of 3 seen from outside; the others marked.
void InsideVertices(app::System& s) {
  mesh::MeshStore& m = s.mesh;
  m.inside_vertex_marks = s.memory.Obtain<std::uint8_t>(m.vertex_count / 8 + 1);
  for (std::uint32_t v = 0; v < m.vertex_count; ++v)
    if (v % 3 != 0) m.inside_vertex_marks[v / 8] |= static_cast<std::uint8_t>(1u << (v % 8));
}
void TextureArea(app::System& s) {
  s.view.texture_area_first = {12.4f, 9.0f};
  s.view.texture_area_second = {70.0f, 60.6f};
}
void NoData(app::System&) {}
void EdgesChunksAndInside(app::System& s) {
  CollidedEdges(s);
  ChunkMarkers(s);
  InsideVertices(s);
}

// A case of the models lit per pixel, on the torus with its normals pointing out.
Case Outward(Case c) {
  c.outward = true;
  return c;
}

// The torus seen from above and a little from the side, with the start-up lights, images and
// options, on the processor path `sse42`, the depth and picture planes poisoned before the frame.
struct GoldenScene {
  GoldenScene(const Case& c, bool sse42) {
    app::System& s = v.s;
    s.has_sse42 = sse42;
    s.rng.state = 11;
    test::MakeLightsAndImages(s);
    for (const auto& [button, state] : c.states) s.panel.SetState(button, state);
    if (s.panel.State(Button::Texture) == 1) procedural::MakeXorTexture(s.images);
    if (s.panel.State(Button::Bumps) == 1) procedural::BuildBumpMap(s.images, s.rng, procedural::BumpSource::Texture);
    test::Generated torus = test::Torus(c.torus_rows, c.torus_columns);
    if (c.outward)
      for (mesh::Face& f : torus.faces) std::swap(f.v[1], f.v[2]);
    test::SetMesh(s.mesh, s.memory, torus.vertices, torus.faces);
    if (render::RowOf(c.mode).model == render::DrawingModel::Fur) {  // the FurLayers, as start-up makes them (which also sets the generator)
      s.fur_layers = s.memory.Obtain<std::uint8_t>(app::kFurLayersBytes);
      pixel::MakeFurLayers({s.fur_layers.data(), s.fur_layers.bytes()}, s.rng);
    }
    meshops::RebuildDerived(s.mesh, s.services, app::CurrentTextureMapping(s));
    s.view.angle_y = 21;
    s.view.angle_z = 9;
    s.view.angle_x = 47;
    v.Mode(c.mode);
    if (c.setup) c.setup(s);
    const std::size_t n = v.Pixels();
    // A picture for the motion-blur pass to fade, and poison everywhere else.
    for (std::size_t p = 0; p < n; ++p) s.arena.color_buffer[p] = static_cast<std::uint32_t>(p * 2654435761u) >> 8;
    std::fill_n(s.arena.color_buffer + n, kSlackWords, kPoison);
    std::fill_n(s.arena.depth_buffer, s.arena.depth_buffer_bytes / 4, kPoison);
  }

  // The frame cycle's part: the PickBuffer cleared, the frame render (the edit markers with it).
  test::GoldenPicture Draw(bool overlay) {
    const std::size_t n = v.Pixels();
    std::fill_n(v.s.arena.pick_buffer, n, 0xFFFFFFFFu);
    const render::FrameInput frame = app::FrameInputOf(v.s);
    if (FrameRender(frame).submitted) app::SetOption(v.s.panel, app::Submit::Idle);
    test::GoldenPicture picture{v.W(), v.H(), {v.s.arena.color_buffer, v.s.arena.color_buffer + n}, {}};
    const std::size_t layers = Layers();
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
    const std::size_t layers = Layers();
    for (std::size_t p = layers * n; p < v.s.arena.depth_buffer_bytes / 4; ++p)
      if (v.s.arena.depth_buffer[p] != kPoison) return false;
    return true;
  }

  // The depth layers the model keeps per pixel.
  std::size_t Layers() const {
    return RowOf(v.s.panel.State(Button::DrModel)).depth == DepthKind::FourFloatLayers ? 4 : 1;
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
      Outward({"model15_phong", 15, "Real Phongs Shading", {}}),
      {"model15_phong_inward", 15, "Real Phongs Shading, normals pointing in", {}},
      Outward({"model16_textured_phong", 16, "Tex. with bilinear filtering + Phong", {}}),
      Outward({"model16_textured_phong_xor", 16, "Textured Phong, xor texture", {{Button::Texture, 1}}}),
      Outward({"model17_glass", 17, "Glass like rendering", {}}),
      Outward({"model18_textured_glass", 18, "Glass + texture mapping rendering", {}}),
      Outward({"model19_weighted", 19, "Weighted transparency", {}}),
      Outward({"model19_weighted_blur", 19, "Weighted transparency over the motion-blur pass",
               {{Button::MotBlur, 0}}}),
      Outward({"model20_peeling", 20, "Depth peeling transparency", {}}),
      Outward({"model21_fur", 21, "Fur rendering", {}}),
      Outward({"model21_fur_culling", 21, "Fur rendering, culling on", {{Button::Culling, 0}}}),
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
      {"overlay_face_normals", 1, "Face normals over Flat Shading", {{Button::DrawNorm, 1}}, NoData},
      {"overlay_vertex_normals", 1, "Vertex normals over Flat Shading", {{Button::DrawNorm, 2}}, NoData},
      {"overlay_bezier_net", 1, "Bezier control net and markers of one patch, corner point dragged",
       {{Button::BezierSr, 1}, {Button::BDerEdit, 0}}, BezierNet},
      {"overlay_collided_edges", 1, "Every third edge marked as collided", {{Button::MaCollEd, 1}}, CollidedEdges},
      {"overlay_chunk_markers", 1, "Chunk markers of four chunks, torus 5 x 7", {{Button::ShowChunk, 1}}, ChunkMarkers,
       5, 7},
      {"overlay_inside_vertices", 1, "Inside-vertex marks of every third vertex", {{Button::MarkInVr, 1}},
       InsideVertices},
      {"overlay_texture_area", 1, "Texture area outline and corner handles", {{Button::SetTArea, 0}}, TextureArea},
      {"overlay_edit_vertices", 1, "Mesh-edit markers, vert, culling on, torus 5 x 7",
       {{Button::EditMesh, 1}, {Button::Culling, 0}}, NoData, 5, 7},
      {"overlay_edit_faces", 1, "Mesh-edit markers, face, torus 5 x 7", {{Button::EditMesh, 2}}, NoData, 5, 7},
      {"overlay_edit_edges", 1, "Mesh-edit markers, edge, torus 5 x 7", {{Button::EditMesh, 3}}, NoData, 5, 7},
      {"overlay_stack_flat", 1,
       "Face normals, collided edges, chunk markers, inside-vertex marks and mesh-edit face markers over Flat Shading",
       {{Button::DrawNorm, 1}, {Button::MaCollEd, 1}, {Button::ShowChunk, 1}, {Button::MarkInVr, 1}, {Button::EditMesh, 2}},
       EdgesChunksAndInside, 5, 7},
      Outward({"overlay_stack_phong", 15, "The same overlays over Real Phongs Shading",
               {{Button::DrawNorm, 1}, {Button::MaCollEd, 1}, {Button::ShowChunk, 1}, {Button::MarkInVr, 1},
                {Button::EditMesh, 2}},
               EdgesChunksAndInside, 5, 7}),
  };
  return cases;
}

// On the plain SSE2 path and, where the processor has SSE4.2, on its own: the SSE4.1 spans and
// their scalar twins draw the same pictures.
TEST(GoldenPictures, EveryBuiltModelMatchesItsPicture) {
  std::vector<bool> paths = {false};
  if (platform::HasSse42()) paths.push_back(true);
  for (const bool sse42 : paths) {
    for (const Case& c : Cases()) {
      GoldenScene scene(c, sse42);
      const test::GoldenPicture picture = scene.Draw(c.setup != nullptr);
      const char* path = sse42 ? " (SSE4.2 path)" : " (plain SSE2 path)";
      EXPECT_EQ(test::CompareWithGolden(c.name, c.description, picture), "") << c.name << path;
      EXPECT_TRUE(scene.SlackUntouched()) << c.name << path << ": a write past the planes";
    }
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
