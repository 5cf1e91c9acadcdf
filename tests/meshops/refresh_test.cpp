// The derived-data refresh: fit, face and vertex normals, texture coordinates, and the two
// refresh sequences.

#include "meshops/refresh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/commands.h"
#include "meshops/mesh_builders.h"
#include "support/mesh_services.h"
#include "support/system_fixture.h"

namespace varnel::meshops {
namespace {

// Checks how a mesh's derived data is recomputed, first step by step and then as whole sequences.
// Points are centred and scaled into the -1..1 cube, then face normals are computed, and vertex
// normals are built from them through a vertex-to-face incidence that the step uses up. Texture
// coordinates come from positions, a projection and a scale. The sequence tests run the steps over
// small meshes and compare counts, arrays and the last progress message.
constexpr float kFastTolerance = 1e-3f;  // what a 12-bit reciprocal would be allowed

void ExpectNear(const math::Vec3& got, const math::Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kFastTolerance) << what;
  EXPECT_NEAR(got.y, want.y, kFastTolerance) << what;
  EXPECT_NEAR(got.z, want.z, kFastTolerance) << what;
}

// Works in double so that squaring and summing floats loses little. A zero vector would divide by
// zero and give NaN, so callers must pass one that has a direction.
math::Vec3 Unit(math::Vec3 v) {
  const double l = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  return {float(v.x / l), float(v.y / l), float(v.z / l)};
}

TEST(FitUnitCube, CentresAndScalesKeepingProportions) {
  std::vector<math::Vec3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  FitUnitCube(triangle.data(), 3);
  ExpectNear(triangle[0], {-1, -1, 0}, "A");
  ExpectNear(triangle[1], {1, -1, 0}, "B");
  ExpectNear(triangle[2], {-1, 1, 0}, "C");

  // A 4 x 2 x 1 box around (10, 20, 30): x spans -1..1, y -0.5..0.5, z -0.25..0.25.
  std::vector<math::Vec3> box = {{8, 19, 29.5f}, {12, 21, 30.5f}};
  const FitResult fit = FitUnitCube(box.data(), 2);
  ExpectNear(fit.centre, {10, 20, 30}, "centre");
  EXPECT_NEAR(fit.scale, 0.5f, 1e-6f);
  ExpectNear(box[0], {-1, -0.5f, -0.25f}, "low corner");
  ExpectNear(box[1], {1, 0.5f, 0.25f}, "high corner");

  // Coinciding points: scale 1, every point at the origin, all finite.
  std::vector<math::Vec3> same(3, math::Vec3{5, -7, 2});
  // Without any extent, 2 / extent has no finite value, hence the fixed scale 1. The comparisons
  // can be exact because 5 - 5 leaves no rounding.
  EXPECT_EQ(FitUnitCube(same.data(), 3).scale, 1.0f);
  for (const math::Vec3& p : same) EXPECT_EQ(p, (math::Vec3{0, 0, 0}));

  // An object spanning nearly the whole float range (a broken file's coordinates): its extent
  // overflows a float, yet the fit stays finite and inside the cube.
  std::vector<math::Vec3> huge = {{-3e38f, 0, 0}, {3e38f, 1e38f, -2e38f}};
  // The x extent is 6e38, above the float limit of about 3.4e38. With centre (0, 0.5e38, -1e38)
  // and scale 2 / 6e38, the first point's y becomes -0.5e38 / 3e38 = -1/6 and its z 1e38 / 3e38 =
  // 1/3.
  FitUnitCube(huge.data(), 2);
  ExpectNear(huge[0], {-1, -1.0f / 6, 1.0f / 3}, "huge low");
  ExpectNear(huge[1], {1, 1.0f / 6, -1.0f / 3}, "huge high");
}

TEST(RefreshDerived, SingleTriangleFittedWithItsNormals) {
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
  RefreshDerived(s.mesh, s.services, TextureMapping{}, RefreshMode::Full);
  ExpectNear(s.mesh.vertices[0], {-1, -1, 0}, "A");
  ExpectNear(s.mesh.vertices[1], {1, -1, 0}, "B");
  ExpectNear(s.mesh.vertices[2], {-1, 1, 0}, "C");
  ExpectNear(s.mesh.face_normals[0], {0, 0, 1}, "face");
  for (int v = 0; v < 3; ++v) ExpectNear(s.mesh.vertex_normals[v], {0, 0, 1}, "vertex");
  EXPECT_EQ(s.mesh.edge_count, 3u);
  EXPECT_EQ(s.mesh.chunk_count, 1u);
  EXPECT_FALSE(s.mesh.chunk_table.held());
  // The edge list is built last, so its message is the one left; a refresh that keeps the list
  // ends on the normals message instead.
  EXPECT_EQ(s.progress.last(), "Calculating edges ..");
}

// The mean of the face normals at each vertex, computed directly.
std::vector<math::Vec3> DirectVertexNormals(const mesh::MeshStore& mesh) {
  std::vector<math::Vec3> sum(mesh.vertex_count);
  for (std::uint32_t f = 0; f < mesh.face_count; ++f)
    for (int c = 0; c < 3; ++c) {
      math::Vec3& s = sum[mesh.faces[f][c]];
      // The face normals are added unweighted, so a large face counts no more than a small one.
      s = {s.x + mesh.face_normals[f].x, s.y + mesh.face_normals[f].y, s.z + mesh.face_normals[f].z};
    }
  // Normalising the sum gives the same direction as the mean, so no division by the face count is
  // needed. A vertex without faces, or whose normals cancel, would come out NaN, so this reference
  // suits only meshes that have none.
  for (math::Vec3& s : sum) s = Unit(s);
  return sum;
}

TEST(ComputeVertexNormals, InlineForFewFacesAndOnWorkersForMore) {
  // A tetrahedron (4 faces: the calling thread) and a 7 x 5 torus (70 faces, 35 vertices, which
  // the four workers split 8, 8, 8, 11).
  const test::Generated tetra{{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}},
                              {{{0, 1, 2}}, {{0, 3, 1}}, {{0, 2, 3}}, {{1, 3, 2}}}};
  for (const test::Generated& g : {tetra, test::Torus(7, 5)}) {
    test::MeshServices s;
    test::SetMesh(s.mesh, s.memory, g.vertices, g.faces);
    // Face normals come first because the vertex pass reads them, and the incidence must describe
    // the same face list.
    ComputeFaceNormals(s.mesh, s.services);
    meshops::VertexFaceIncidence incidence = meshops::BuildVertexFaceIncidence(s.mesh, s.services);
    ComputeVertexNormals(s.mesh, s.services, incidence);
    EXPECT_FALSE(incidence.held());  // consumed
    const std::vector<math::Vec3> expected = DirectVertexNormals(s.mesh);
    for (std::uint32_t v = 0; v < s.mesh.vertex_count; ++v) ExpectNear(s.mesh.vertex_normals[v], expected[v], "normal");
  }
}

TEST(ComputeVertexNormals, TwoFacesAtAVertexAndDegenerateCases) {
  // Face (0, 1, 2) in the xy plane has normal (0, 0, 1); face (0, 2, 3) in the yz plane (1, 0, 0).
  // Vertex 4 is used only by face (4, 5, 6), whose corners are collinear (zero area).
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory,
                {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}},
                {{{0, 1, 2}}, {{0, 2, 3}}, {{4, 5, 6}}});
  ComputeFaceNormals(s.mesh, s.services);
  ExpectNear(s.mesh.face_normals[0], {0, 0, 1}, "xy face");
  ExpectNear(s.mesh.face_normals[1], {1, 0, 0}, "yz face");
  EXPECT_EQ(s.mesh.face_normals[2], (math::Vec3{0, 0, 0}));  // zero area: adds nothing
  meshops::VertexFaceIncidence incidence = meshops::BuildVertexFaceIncidence(s.mesh, s.services);
  ComputeVertexNormals(s.mesh, s.services, incidence);
  ExpectNear(s.mesh.vertex_normals[0], {0.7071f, 0, 0.7071f}, "shared vertex");
  ExpectNear(s.mesh.vertex_normals[1], {0, 0, 1}, "xy only");
  EXPECT_EQ(s.mesh.vertex_normals[4], (math::Vec3{0, 0, 1}));  // no direction: the unit default
  EXPECT_EQ(s.progress.last(), "Calculating normals ..");
}

TEST(ComputeTextureCoords, PlanarAndSphericalStates) {
  struct Case {
    const char* name;
    std::uint8_t state;
    math::Vec3 p;
    mesh::TexCoordF expected;
    mesh::TexCoord16 rounded;
  };
  // Planar coordinates are component x 127.5 + 256, so x = 0.5 gives 63.75 + 256 = 319.75.
  // Spherical ones count 64 texels for a quarter turn, starting from 256, which puts +x at u =
  // 320.
  const std::vector<Case> cases = {
      // k = 127.5: (z, y) = (1, -1) gives 383.5 and 128.5, both rounding to the even neighbour.
      {"p.yz", 2, {0.5f, -1, 1}, {383.5f, 128.5f}, {384, 128}},
      {"p.xy", 0, {0.5f, -1, 1}, {319.75f, 128.5f}, {320, 128}},
      {"p.xz uses y and z", 1, {0.5f, -1, 1}, {128.5f, 383.5f}, {128, 384}},
      {"sph. +z axis", 3, {0, 0, 1}, {256, 256}, {256, 256}},
      {"sph. straight up", 3, {0, 1, 0}, {256, 320}, {256, 320}},
      {"sph. +x axis", 3, {1, 0, 0}, {320, 256}, {320, 256}},
  };
  for (const Case& c : cases) {
    test::MeshServices s;
    test::SetMesh(s.mesh, s.memory, {c.p}, {});
    ComputeTextureCoords(s.mesh, TextureMapping{static_cast<TextureProjection>(c.state), 255.0f});
    EXPECT_NEAR(s.mesh.float_texture_coords[0].u, c.expected.u, 1e-3f) << c.name;
    EXPECT_NEAR(s.mesh.float_texture_coords[0].v, c.expected.v, 1e-3f) << c.name;
    EXPECT_EQ(s.mesh.texture_coords[0], c.rounded) << c.name;
  }
}

TEST(RoundToTexel, TiesToEvenAndSaturation) {
  // The limits are those of a signed 16-bit value. 32766.5 is a tie that goes down to the even
  // 32766, -32768.5 a tie that lands on -32768, just inside the range, and NaN, which has no
  // nearest integer, maps to 0.
  const std::vector<std::pair<float, int>> cases = {
      {0.5f, 0},   {1.5f, 2},    {2.5f, 2},         {-0.5f, 0},       {-1.5f, -2},
      {3.4999f, 3}, {3.5001f, 4}, {32766.5f, 32766}, {40000.0f, 32767}, {-40000.0f, -32768},
      {-32768.5f, -32768}, {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 32767},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RoundToTexel(in), out) << in;
}

TEST(TextureCommands, ScaleStepsAndMappingState) {
  test::HeadlessSystem h;
  app::System& s = *h.system;
  // A fit would move a lone vertex to the origin and give u = 256, so the values below also show
  // that these commands recompute coordinates without refitting.
  test::SetMesh(s.mesh, s.memory, {{1, 0.5f, 0}}, {});
  // Goes through the pending-command slot, so the dispatch of the button is tested too. Each run
  // starts from the scale the one before it left.
  const auto run = [&s](app::Button b) {
    s.panel.pending_command = static_cast<std::uint16_t>(b);
    app::RunPendingCommand(s);
  };
  run(app::Button::TexPlus);  // 255 x 0.8 = 204: u = 1 x 102 + 256
  EXPECT_FLOAT_EQ(s.view.texture_scale, 204.0f);
  EXPECT_EQ(s.mesh.texture_coords[0], (mesh::TexCoord16{358, 307}));
  run(app::Button::TexMinus);  // 204 x 1.2 = 244.8: u = 122.4 + 256
  EXPECT_EQ(s.mesh.texture_coords[0].u, 378);
  // The state has to be set before the command runs, which takes the projection from it. The
  // spherical u ignores the scale: it is 256 + 64 = 320 although the scale is now 244.8.
  s.panel.SetState(app::Button::TexMapp, 3);
  run(app::Button::TexMapp);
  EXPECT_EQ(s.mesh.texture_coords[0].u, 320);  // spherical: atan2(1, 0) is a quarter turn
}

TEST(RefreshDerived, ModeOneLeavesTheEdgeList) {
  test::MeshServices s;
  const test::Generated torus = test::Torus(4, 4);
  test::SetMesh(s.mesh, s.memory, torus.vertices, torus.faces);
  s.mesh.edge_count = 1;
  // No triangle with three distinct corners yields an edge from a vertex to itself, so (7, 7) is a
  // marker: finding it afterwards shows the list was not rewritten, and the unchanged pointer that
  // it was not replaced.
  s.mesh.edge_list[0] = mesh::Edge{7, 7};
  const mesh::Edge* before = s.mesh.edge_list.data();
  RefreshDerived(s.mesh, s.services, TextureMapping{}, RefreshMode::KeepEdgeList);
  EXPECT_EQ(s.mesh.edge_list.data(), before);
  EXPECT_EQ(s.mesh.edge_list[0], (mesh::Edge{7, 7}));
  EXPECT_EQ(s.mesh.edge_count, 1u);
  EXPECT_EQ(s.mesh.chunk_count, 1u);  // the rest of the refresh did run
  EXPECT_EQ(s.progress.last(), "Calculating normals ..");
  for (const RefreshMode mode : {RefreshMode::Full, RefreshMode::KeptIncidence}) {
    // The count goes back to 1 so that the second mode cannot pass on the first one's result. In a
    // closed mesh two faces share each edge: 32 x 3 / 2 = 48.
    s.mesh.edge_count = 1;
    RefreshDerived(s.mesh, s.services, TextureMapping{}, mode);  // no incidence given: detects itself
    EXPECT_EQ(s.mesh.edge_count, 48u) << static_cast<int>(mode);
  }
}

TEST(RefreshDerived, ObtainsDerivedArraysAnObjectHasOutgrown) {
  // The arrays were obtained for one triangle; the object then grows without new derived arrays.
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
  const test::Generated torus = test::Torus(60, 40);
  // Only vertices, faces and their counts move over. The larger derived arrays stay with grown, so
  // s.mesh enters the refresh with those obtained for one triangle.
  mesh::MeshStore grown;
  test::SetMesh(grown, s.memory, torus.vertices, torus.faces);
  s.mesh.vertices = std::move(grown.vertices);
  s.mesh.faces = std::move(grown.faces);
  s.mesh.vertex_count = grown.vertex_count;
  s.mesh.face_count = grown.face_count;
  RefreshDerived(s.mesh, s.services, TextureMapping{}, RefreshMode::Full);
  // 60 x 40 gives 2400 vertices, twice as many faces, and 4800 x 3 / 2 = 7200 edges. There is one
  // normal per vertex and per face, so the old arrays would be overrun.
  EXPECT_GE(s.mesh.vertex_normals.capacity(), 2400u);
  EXPECT_GE(s.mesh.face_normals.capacity(), 4800u);
  EXPECT_GE(s.mesh.texture_coords.capacity(), 2400u);
  EXPECT_EQ(s.mesh.edge_count, 7200u);
}

TEST(RefreshDerived, AnObjectWhoseFacesAreAllGoneEndsEmpty) {
  for (bool rebuild : {false, true}) {
    test::MeshServices s;
    // One face repeats a corner and the other is marked deleted, which covers both reasons for
    // removal. With no face left, the vertices go too.
    test::SetMesh(s.mesh, s.memory, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{1, 1, 2}}, {{mesh::kDeletedFace, 1, 2}}});
    s.mesh.edge_count = 9;
    if (rebuild)
      RebuildDerived(s.mesh, s.services, TextureMapping{});
    else
      RefreshDerived(s.mesh, s.services, TextureMapping{}, RefreshMode::Full);
    EXPECT_EQ(s.mesh.face_count, 0u) << rebuild;
    EXPECT_EQ(s.mesh.vertex_count, 0u) << rebuild;
    EXPECT_EQ(s.mesh.edge_count, 0u) << rebuild;
    EXPECT_EQ(s.mesh.chunk_count, 0u) << rebuild;
  }
}

TEST(RebuildDerived, DropsDeletedFacesAndTheirVertices) {
  //  0---1   4---5     two squares; the right one's faces are deleted
  //  | / |   | / |
  //  3---2   7---6
  test::HeadlessSystem h;
  app::System& s = *h.system;
  test::SetMesh(s.mesh, s.memory,
                {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {3, 1, 0}, {4, 1, 0}, {4, 0, 0}, {3, 0, 0}},
                {{{4, 5, 7}}, {{0, 1, 3}}, {{mesh::kDeletedFace, 6, 7}}, {{1, 2, 3}}, {{5, 5, 6}}});
  s.panel.pending_command = static_cast<std::uint16_t>(app::Button::RmDeadTr);
  app::RunPendingCommand(s);
  EXPECT_EQ(s.mesh.face_count, 3u);
  EXPECT_EQ(s.mesh.vertex_count, 7u);  // vertex 6 was used only by removed faces
  // The remaining faces keep their order, so face 0 is still the right square's triangle, with its
  // vertex 7 now numbered 6. Marking the first corner is enough to delete a face.
  s.mesh.faces[0][0] = mesh::kDeletedFace;   // (4, 5, 7) as renumbered
  RebuildDerived(s.mesh, s.services, TextureMapping{});
  EXPECT_EQ(s.mesh.face_count, 2u);
  EXPECT_EQ(s.mesh.vertex_count, 4u);
  EXPECT_EQ(s.mesh.edge_count, 5u);
  EXPECT_EQ(s.mesh.chunk_count, 1u);
  for (std::uint32_t v = 0; v < 4; ++v) ExpectNear(s.mesh.vertex_normals[v], {0, 0, -1}, "winding gives -z");
  EXPECT_GE(s.mesh.vertex_normals.capacity(), 4u);
}

TEST(RefreshDerived, ModeThreeUsesTheIncidenceOfTheLoadDetection) {
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {9, 9, 9}},
                {{{3, 4, 5}}, {{0, 1, 2}}, {{0, 1, 1}}});
  // The load sequence of the N and M keys.
  meshops::ChunkResult chunks = meshops::DetectChunks(s.mesh, s.services, meshops::ChunkForm::KeepIncidence);
  // Only the labels are moved out here; the incidence stays in chunks until the refresh takes it
  // through the pointer.
  meshops::StoreChunkLabels(s.mesh, std::move(chunks.labels));
  RefreshDerived(s.mesh, s.services, TextureMapping{}, RefreshMode::KeptIncidence, &chunks.incidence);
  EXPECT_FALSE(chunks.incidence.held());  // handed over and consumed
  EXPECT_EQ(s.mesh.vertex_count, 6u);  // vertex 6 unused
  EXPECT_EQ(s.mesh.face_count, 2u);
  EXPECT_EQ(s.mesh.chunk_count, 2u);
  EXPECT_EQ(s.mesh.edge_count, 6u);
  EXPECT_TRUE(s.mesh.chunk_table.held());
  // Entry 2 belongs to the second of two chunks, so chunk entries count from 1.
  EXPECT_EQ(s.mesh.chunk_table[2].face_count, 1u);
}

}  // namespace
}  // namespace varnel::meshops
