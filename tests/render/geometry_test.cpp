// The per-frame geometry: the handles' edits, the NextObject and chunk transforms, centring, the
// mesh-edit drag and the projected shadow.

#include "render/geometry.h"

#include <gtest/gtest.h>

#include "app/frame_cycle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/options.h"
#include "app/system.h"
#include "render/render_fixture.h"

namespace varnel::render {
namespace {

using app::Button;

void ExpectNear(const math::Vec3& a, const math::Vec3& b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(DeriveHandleEdits, DefaultsAreNeutralAndHandleFourTurnsAboutY) {
  math::SinCosTable table;
  math::FillSinCosTable(table);
  procedural::EditState edit;
  const HandleEdits neutral = DeriveHandleEdits(table, edit);
  EXPECT_EQ(neutral.scale, (math::Vec3{1, 1, 1}));
  EXPECT_EQ(neutral.offset, (math::Vec3{0, 0, 0}));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(neutral.rotation.m[static_cast<std::size_t>(i)], i % 4 == 0 ? 1.0f : 0.0f) << i;

  // Handle 4 one pixel left of its default: dX4 = -1, so R4 turns by one 256th of a turn about
  // y (angle 255) and not at all about x: the y axis stays, the x axis tips in z.
  edit.edit_handles[3].x -= 1;
  const HandleEdits turned = DeriveHandleEdits(table, edit);
  const float t = 2.0f * 3.14159265f / 256.0f;
  ExpectNear(math::Transform(turned.rotation, {0, 1, 0}), {0, 1, 0}, 1e-6f, "y axis");
  ExpectNear(math::Transform(turned.rotation, {1, 0, 0}), {std::cos(t), 0, std::sin(t)}, 1e-5f, "x axis");

  // Scale from handles 3 and 5, offset from handles 1 and 2 (2 per pixel).
  edit = {};
  edit.edit_handles[2].y += 20;  // dY3 = 20
  edit.edit_handles[4].x += 10;  // dX5 = 10
  edit.edit_handles[0].y -= 3;   // dY1 = -3
  edit.edit_handles[1].y += 4;   // dY2 = 4
  const HandleEdits e = DeriveHandleEdits(table, edit);
  ExpectNear(e.scale, {1.15f, 1.1f, 1.1f}, 1e-6f, "K");
  EXPECT_EQ(e.offset, (math::Vec3{0, -6, 8}));
}

// A two-object mesh: vertices 0..2 the object, 3..5 the NextObject (faces 0 and 1).
void TwoObjects(test::TinyView& v) {
  v.SetMesh({{-0.5f, 0, 0}, {-0.3f, 0, 0}, {-0.5f, 0.2f, 0}, {0.3f, 0, 0}, {0.5f, 0, 0}, {0.3f, 0.2f, 0}},
            {{{0, 1, 2}}, {{3, 4, 5}}}, {0, 0, -1}, {0, 0, -1});
  v.s.mesh.next_object_vertex_count = 3;
  v.s.mesh.next_object_face_count = 1;
}

void RunGeometry(test::TinyView& v) {
  const FrameInput frame = app::FrameInputOf(v.s);
  const ViewMatrices m = BuildViewMatrices(v.s.sin_cos, v.s.view);
  const GeometryScene g = GeometrySceneOf(frame, m, DeriveHandleEdits(v.s.sin_cos, v.s.edit));
  TransformVertices(g);
  RotateNormals(g);
  ApplyEditDrag(frame);
  CentreScreenVertices(frame, g);
}

// The positions, normals and centring made in parts (vertex and face ranges split anywhere, also
// inside the NextObject's) are the ones TransformVertices, RotateNormals and CentreScreenVertices
// make, bit for bit, the NextObject's R4 turn, K scale and D offset included.
TEST(Geometry, PositionsAndNormalsMadeInPartsEqualTheWhole) {
  test::TinyView v;
  std::vector<math::Vec3> vertices;
  std::vector<mesh::Face> faces;
  for (std::uint32_t i = 0; i < 9; ++i) vertices.push_back({0.1f * i, 0.05f * i, -0.02f * i});
  for (std::uint32_t f = 0; f < 7; ++f) faces.push_back({{f, f + 1, f + 2}});
  v.SetMesh(vertices, faces);
  for (std::uint32_t i = 0; i < 9; ++i) v.s.mesh.vertex_normals[i] = {0.6f, -0.1f * i, 0.8f};
  for (std::uint32_t f = 0; f < 7; ++f) v.s.mesh.face_normals[f] = {0.3f * f - 1.0f, 0.5f, 0.1f};
  v.s.mesh.next_object_vertex_count = 4;
  v.s.mesh.next_object_face_count = 3;  // faces 4..6
  v.s.edit.edit_handles[3].x -= 9;      // R4 turns about y
  v.s.edit.edit_handles[2].y += 20;     // and K scales by 1.1
  v.s.edit.edit_handles[0].x += 3;      // and D moves it
  app::SetOption(v.s.panel, procedural::HandleTarget::NextObject);
  v.s.view.angle_x = 40;
  const ViewMatrices m = BuildViewMatrices(v.s.sin_cos, v.s.view);
  const GeometryScene g = GeometrySceneOf(app::FrameInputOf(v.s), m, DeriveHandleEdits(v.s.sin_cos, v.s.edit));
  TransformVertices(g);
  RotateNormals(g);
  const std::vector<math::Vec3> screen_whole(v.s.frame_geometry.screen_vertices.data(), v.s.frame_geometry.screen_vertices.data() + 9);
  const std::vector<math::Vec3> vertex_whole(v.s.frame_geometry.rotated_vertex_normals.data(),
                                       v.s.frame_geometry.rotated_vertex_normals.data() + 9);
  const std::vector<math::Vec3> face_whole(v.s.frame_geometry.rotated_face_normals.data(), v.s.frame_geometry.rotated_face_normals.data() + 7);
  for (const std::uint32_t split : {0u, 3u, 5u, 7u, 103u, 105u, 107u}) {
    std::fill_n(v.s.frame_geometry.screen_vertices.data(), 9, math::Vec3{});
    std::fill_n(v.s.frame_geometry.rotated_vertex_normals.data(), 9, math::Vec3{});
    std::fill_n(v.s.frame_geometry.rotated_face_normals.data(), 7, math::Vec3{});
    // Either part first: 100 + s puts the upper ranges first.
    const std::uint32_t at = split % 100;
    if (split >= 100) {
      TransformVertexRange(g, at, 100);
      RotateVertexNormals(g, at, 100);
      RotateFaceNormals(g, at, 100);
    }
    TransformVertexRange(g, 0, at);
    RotateVertexNormals(g, 0, at);
    RotateFaceNormals(g, 0, at);
    if (split < 100) {
      TransformVertexRange(g, at, 100);
      RotateVertexNormals(g, at, 100);
      RotateFaceNormals(g, at, 100);
    }
    for (std::uint32_t i = 0; i < 9; ++i) {
      EXPECT_EQ(std::memcmp(&v.s.frame_geometry.screen_vertices[i], &screen_whole[i], sizeof(math::Vec3)), 0) << split << " " << i;
      EXPECT_EQ(std::memcmp(&v.s.frame_geometry.rotated_vertex_normals[i], &vertex_whole[i], sizeof(math::Vec3)), 0)
          << split << " " << i;
    }
    for (std::uint32_t f = 0; f < 7; ++f)
      EXPECT_EQ(std::memcmp(&v.s.frame_geometry.rotated_face_normals[f], &face_whole[f], sizeof(math::Vec3)), 0) << split << " " << f;
  }
  // The centring in parts, D for the NextObject included, as the whole.
  const FrameInput frame = app::FrameInputOf(v.s);
  CentreScreenVertices(frame, g);
  const std::vector<math::Vec3> centred(v.s.frame_geometry.screen_vertices.data(), v.s.frame_geometry.screen_vertices.data() + 9);
  for (const std::uint32_t at : {0u, 4u, 6u, 9u}) {
    std::copy(screen_whole.begin(), screen_whole.end(), v.s.frame_geometry.screen_vertices.data());
    CentreVertexRange(g, at, 100);
    CentreVertexRange(g, 0, at);
    CentreChunkVertices(frame, g);
    for (std::uint32_t i = 0; i < 9; ++i)
      EXPECT_EQ(std::memcmp(&v.s.frame_geometry.screen_vertices[i], &centred[i], sizeof(math::Vec3)), 0) << "centred " << at << " " << i;
  }
  EXPECT_NE(centred[7].x - screen_whole[7].x, centred[2].x - screen_whole[2].x) << "D moved the NextObject";
  // R4 and K reached the NextObject's vertices; R4 its faces, leaving the others as the view
  // rotation alone makes them.
  EXPECT_GT(std::abs(screen_whole[7].x - math::Transform(m.view_transform, v.s.mesh.vertices[7]).x), 1e-3f);
  ExpectNear(screen_whole[2], math::Transform(m.view_transform, v.s.mesh.vertices[2]), 0.0f, "vertex 2");
  EXPECT_GT(std::abs(face_whole[5].x - math::Transform(m.view_rotation, v.s.mesh.face_normals[5]).x), 1e-3f);
  ExpectNear(face_whole[2], math::Transform(m.view_rotation, v.s.mesh.face_normals[2]), 0.0f, "face 2");
}

// Zoom 30 and centre (40, 30): object point p shows at 30 p + (40, 30, 0).
math::Vec3 Shown(const math::Vec3& p) { return {30 * p.x + 40, 30 * p.y + 30, 30 * p.z}; }

TEST(Geometry, DefaultHandlesDrawTheNextObjectLikeTheRest) {
  test::TinyView v;
  TwoObjects(v);
  v.s.panel.SetState(Button::NextMEdit, 1);
  RunGeometry(v);
  for (std::uint32_t i = 0; i < 6; ++i)
    ExpectNear(v.s.frame_geometry.screen_vertices[i], Shown(v.s.mesh.vertices[i]), 1e-4f, "vertex");
}

// "NextM edit" off with handle 4 moved: the NextObject's normals turn, its positions do not.
TEST(Geometry, HandleFourTurnsNextObjectNormalsEvenWhenEditIsOff) {
  test::TinyView v;
  TwoObjects(v);
  v.s.edit.edit_handles[3].y += 64;  // a quarter turn about x
  RunGeometry(v);
  for (std::uint32_t i = 0; i < 6; ++i)
    ExpectNear(v.s.frame_geometry.screen_vertices[i], Shown(v.s.mesh.vertices[i]), 1e-4f, "position");
  ExpectNear(v.s.frame_geometry.rotated_vertex_normals[0], {0, 0, -1}, 1e-6f, "object normal");
  ExpectNear(v.s.frame_geometry.rotated_vertex_normals[3], {0, 1, 0}, 1e-5f, "NextObject vertex normal");
  ExpectNear(v.s.frame_geometry.rotated_face_normals[1], {0, 1, 0}, 1e-5f, "NextObject face normal");
  ExpectNear(v.s.frame_geometry.rotated_face_normals[0], {0, 0, -1}, 1e-6f, "object face normal");
  // With "Nx.o" the positions turn too (about the view centre: before centring).
  v.s.panel.SetState(Button::NextMEdit, 1);
  RunGeometry(v);
  ExpectNear(v.s.frame_geometry.screen_vertices[5], {30 * 0.3f + 40, 30, 30 * 0.2f}, 1e-4f, "turned NextObject");
  ExpectNear(v.s.frame_geometry.screen_vertices[2], Shown(v.s.mesh.vertices[2]), 1e-4f, "object unchanged");
}

TEST(Geometry, NextObjectScaleAndOffset) {
  test::TinyView v;
  TwoObjects(v);
  v.s.edit.edit_handles[2].y += 100;  // K = (1.5, 1.5, 1.5)
  v.s.edit.edit_handles[0].x += 2;    // D = (4, 0, 0)
  RunGeometry(v);
  const math::Vec3 p = v.s.mesh.vertices[4];
  ExpectNear(v.s.frame_geometry.screen_vertices[4], {1.5f * 30 * p.x + 40 + 4, 30, 0}, 1e-4f, "NextObject");
  ExpectNear(v.s.frame_geometry.screen_vertices[1], Shown(v.s.mesh.vertices[1]), 1e-4f, "object");
}

// Chunk editing: faces of chunk 1 (the first face) and chunk 2 (the second), no NextObject.
void TwoChunks(test::TinyView& v) {
  TwoObjects(v);
  v.s.mesh.next_object_vertex_count = 0;
  v.s.mesh.next_object_face_count = 0;
  mesh::MeshStore& m = v.s.mesh;
  m.chunk_ids = v.s.memory.ObtainElements<std::uint16_t>(2);
  m.chunk_ids[0] = 1;
  m.chunk_ids[1] = 2;
  m.chunk_count = 2;
  m.chunk_table = v.s.memory.ObtainElements<mesh::ChunkTableEntry>(3);
  m.chunk_table[1].centre = {-0.4f, 0.1f, 0};
  m.chunk_table[2].centre = {0.4f, 0.1f, 0};
  v.s.panel.SetState(Button::NextMEdit, 2);
}

// With a flat ProfileCurve and no rotation the deformation only scales by K (before centring),
// and the chunk's vertices get the offset D; the other chunk stays.
TEST(Geometry, ChunkDeformationAndOffset) {
  test::TinyView v;
  TwoChunks(v);
  v.s.edit.selected_chunk = 2;
  v.s.edit.edit_handles[4].x += 20;  // dX5 = 20: K = (1.1, 1, 1)
  v.s.edit.edit_handles[0].y += 1;   // D = (0, 2, 0)
  RunGeometry(v);
  const math::Vec3 p = v.s.mesh.vertices[4];
  ExpectNear(v.s.frame_geometry.screen_vertices[4], {1.1f * 30 * p.x + 40, 30 * p.y + 30 + 2, 0}, 1e-3f, "chunk 2");
  ExpectNear(v.s.frame_geometry.screen_vertices[0], Shown(v.s.mesh.vertices[0]), 1e-4f, "chunk 1");
}

// A SelectedChunk of 0 disables the deformation but not the offset (of faces labelled 0).
TEST(Geometry, SelectedChunkZeroKeepsOnlyTheOffset) {
  test::TinyView v;
  TwoChunks(v);
  v.s.mesh.chunk_ids[1] = 0;
  v.s.edit.selected_chunk = 0;
  v.s.edit.edit_handles[4].x += 20;
  v.s.edit.edit_handles[0].y += 1;
  RunGeometry(v);
  const math::Vec3 p = v.s.mesh.vertices[4];
  ExpectNear(v.s.frame_geometry.screen_vertices[4], {30 * p.x + 40, 30 * p.y + 30 + 2, 0}, 1e-4f, "offset, no scale");
  ExpectNear(v.s.frame_geometry.screen_vertices[0], Shown(v.s.mesh.vertices[0]), 1e-4f, "other chunk");
  // A chunk id past the ChunkTable deforms nothing and reads nothing outside it.
  v.s.edit.selected_chunk = 7;
  RunGeometry(v);
  ExpectNear(v.s.frame_geometry.screen_vertices[4], Shown(v.s.mesh.vertices[4]), 1e-4f, "unknown chunk");
}

TEST(ApplyEditDrag, MovesTheSelectedElementOnly) {
  struct Case {
    const char* name;
    std::uint8_t edit_mode;
    std::int32_t selection;
    std::vector<std::uint32_t> moved;
  };
  // Faces: 0 = (0, 1, 2), 1 = (3, 4, 5); EdgeList entry 0 = (1, 4).
  const Case cases[] = {{"vertex 2 (selection 3)", 1, 3, {2}}, {"face 0 is selectable", 2, 0, {0, 1, 2}},
                        {"face 1", 2, 1, {3, 4, 5}},           {"edge 0 (selection 1)", 3, 1, {1, 4}},
                        {"vertex past the end", 1, 7, {}},     {"face past the end", 2, 2, {}},
                        {"edge past the end", 3, 2, {}},       {"no selection", 1, -1, {}}};
  for (const Case& c : cases) {
    test::TinyView v;
    TwoObjects(v);
    v.s.mesh.next_object_vertex_count = 0;
    v.s.mesh.edge_list[0] = {1, 4};
    v.s.mesh.edge_count = 1;
    v.s.panel.SetState(Button::EditMesh, c.edit_mode);
    v.s.edit.edit_selection = c.selection;
    v.s.edit.drag_start = {100, 100};
    v.s.edit.drag_now = {103, 98};
    RunGeometry(v);
    for (std::uint32_t i = 0; i < 6; ++i) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
      const math::Vec3 want = Shown(v.s.mesh.vertices[i]);
      ExpectNear(v.s.frame_geometry.screen_vertices[i], moved ? math::Vec3{want.x + 3, want.y - 2, want.z} : want, 1e-4f, c.name);
    }
  }
}

TEST(ShadowPoint, ProjectsAlongTheLightOntoTheShadowPlane) {
  // The origin stays at the origin (then moved to the centre).
  EXPECT_EQ(ShadowPoint({0, 0, 0}, {-1500, -1500, -500}, {0, 0, 1}, 40, 30), (raster::PackedPoint{30, 40}));
  // Q = (0, 0, 1), light straight in front: S = (P . Q) dir + (dir . Q) P with P . Q = 0 and
  // dir . Q = 100 / |(10, 0, 100)| = 0.995, so (10, 0, 0) lands at x = 9.95 -> 10.
  EXPECT_EQ(ShadowPoint({10, 0, 0}, {0, 0, -100}, {0, 0, 1}, 40, 30), (raster::PackedPoint{30, 50}));
  // Far away points saturate instead of wrapping.
  EXPECT_EQ(ShadowPoint({1e8f, 1e8f, 1e8f}, {0, 0, -100}, {0, 0, 1}, 40, 30), (raster::PackedPoint{32767, 32767}));
}

// The shadow darkens a pixel once however many shadow triangles cover it: two coincident faces
// and an overlapping third darken exactly the union of their single shadows, by 0x44 each.
TEST(ProjectShadows, DarkensTheUnionOnce) {
  auto shadow_of = [](const std::vector<mesh::Face>& faces) {
    test::TinyView v;
    v.SetMesh(
        {{-0.5f, -0.5f, 0}, {0.2f, -0.5f, 0}, {-0.5f, 0.2f, 0}, {-0.4f, -0.4f, 0}, {0.4f, -0.4f, 0}, {-0.4f, 0.4f, 0}},
        faces);
    v.s.lights.positions[0] = {-1500, -1500, -500};
    v.s.view.shadow_direction = {0.40824829f, 0.40824829f, 0.81649658f, 0};
    for (std::uint32_t i = 0; i < 6; ++i)
      v.s.frame_geometry.screen_vertices[i] = math::Transform({{30, 0, 0, 0, 30, 0, 0, 0, 30}}, v.s.mesh.vertices[i]);
    std::fill_n(v.s.arena.color_buffer, v.Pixels(), 0xAA808030u);
    std::memset(v.s.arena.shadow_mask, 0, v.Pixels());
    ProjectShadows(app::FrameInputOf(v.s));
    return std::vector<std::uint32_t>(v.s.arena.color_buffer, v.s.arena.color_buffer + v.Pixels());
  };
  const std::vector<std::uint32_t> one = shadow_of({{{0, 1, 2}}});
  const std::vector<std::uint32_t> other = shadow_of({{{3, 4, 5}}});
  const std::vector<std::uint32_t> all = shadow_of({{{0, 1, 2}}, {{0, 1, 2}}, {{3, 4, 5}}});
  int darkened = 0, overlap = 0;
  for (std::size_t p = 0; p < all.size(); ++p) {
    const bool in_one = one[p] != 0xAA808030u, in_other = other[p] != 0xAA808030u;
    EXPECT_EQ(all[p], in_one || in_other ? 0xAA3C3C00u : 0xAA808030u) << p;  // 0x30 - 0x44 saturates to 0
    darkened += in_one || in_other;
    overlap += in_one && in_other;
  }
  EXPECT_GT(darkened, 200);
  EXPECT_GT(overlap, 20);
}

}  // namespace
}  // namespace varnel::render
