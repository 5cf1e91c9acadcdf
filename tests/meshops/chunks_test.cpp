// Chunk detection, ordering and the chunk edits.

#include "meshops/chunks.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "app/commands.h"
#include "app/statistics.h"
#include "meshops/cleanup.h"
#include "meshops/mesh_builders.h"
#include "meshops/refresh.h"
#include "support/mesh_services.h"
#include "support/system_fixture.h"

namespace varnel::meshops {
namespace {

// Exercises the life of chunk labels, from finding the connected groups of faces to editing one
// group by its id. DetectChunks returns labels apart from the mesh, StoreChunkLabels moves them
// in, and SortFacesByChunk then reads the ids and count from the mesh to group the faces and fill
// the table, so the calls must come in that order. Some tests write the ids by hand to try the
// later steps alone. Ids start at 1, and the edits ignore an id that no chunk has. The last test
// goes through the application's command and repeats the cleanup that follows an edit.
std::vector<std::uint16_t> IdsOf(const mesh::MeshStore& mesh) {
  return std::vector<std::uint16_t>(mesh.chunk_ids.data(), mesh.chunk_ids.data() + mesh.face_count);
}

// Fits both test::MeshServices and app::System, as it needs only their mesh and services members.
// The full form hands back no incidence, which the check confirms before the labels are moved out.
template <class Fixture>
void Detect(Fixture& s) {
  ChunkResult result = DetectChunks(s.mesh, s.services, ChunkForm::Full);
  EXPECT_FALSE(result.incidence.held());
  StoreChunkLabels(s.mesh, std::move(result.labels));
}

TEST(DetectChunks, FacesLinkedThroughSharedVertices) {
  struct Case {
    const char* name;
    std::vector<mesh::Face> faces;
    std::uint32_t chunks;
    std::vector<std::uint16_t> ids;
  };
  const std::vector<Case> cases = {
      {"two separate triangles", {{{0, 1, 2}}, {{3, 4, 5}}}, 2, {1, 2}},
      {"joined by a third", {{{0, 1, 2}}, {{3, 4, 5}}, {{2, 6, 3}}}, 1, {1, 1, 1}},
      {"touching at one vertex", {{{0, 1, 2}}, {{2, 3, 4}}}, 1, {1, 1}},
      // Ids follow each chunk's first face.
      {"interleaved", {{{5, 6, 7}}, {{0, 1, 2}}, {{7, 8, 5}}, {{2, 3, 0}}, {{9, 10, 11}}}, 3, {1, 2, 1, 2, 3}},
      {"no faces", {}, 0, {}},
  };
  for (const Case& c : cases) {
    test::MeshServices s;
    // All twelve points have the same position, yet separate triangles stay separate: only shared
    // vertex indices link faces. Twelve covers the highest index used, 11.
    test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(12), c.faces);
    Detect(s);
    EXPECT_EQ(s.mesh.chunk_count, c.chunks) << c.name;
    EXPECT_EQ(IdsOf(s.mesh), c.ids) << c.name;
    SortFacesByChunk(s.mesh, s.services);
    // A single chunk needs no table. An object without faces has a count of 0, not 1, so it does
    // get one.
    EXPECT_EQ(s.mesh.chunk_table.held(), c.chunks != 1) << c.name;
  }
}

// Components by union-find over shared vertices, numbered by first face: the reference labels.
std::vector<std::uint16_t> ReferenceLabels(const std::vector<mesh::Face>& faces, std::uint32_t v_count) {
  std::vector<std::uint32_t> parent(v_count);
  std::iota(parent.begin(), parent.end(), 0u);
  // Walks up to the root and points each visited vertex at its grandparent on the way, which keeps
  // later walks short.
  const auto find = [&](std::uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  for (const mesh::Face& f : faces) {
    parent[find(f[1])] = find(f[0]);
    parent[find(f[2])] = find(f[0]);
  }
  // 0 marks a root that has no id yet, so the first face to reach a component numbers it, and
  // numbering starts at 1.
  std::vector<std::uint16_t> id_of_root(v_count, 0), ids;
  std::uint16_t next = 0;
  for (const mesh::Face& f : faces) {
    std::uint16_t& id = id_of_root[find(f[0])];
    if (id == 0) id = ++next;
    ids.push_back(id);
  }
  return ids;
}

TEST(DetectChunks, LabelsAndIncidenceOnARandomSoup) {
  test::MeshServices s;
  const test::Generated soup = test::RandomSoup(9, 3000, 1200, true, 10);
  test::SetMesh(s.mesh, s.memory, soup.vertices, soup.faces);
  ChunkResult result = DetectChunks(s.mesh, s.services, ChunkForm::KeepIncidence);
  // The faces are taken from the mesh after detection, not from the soup, because the labels and
  // pairs refer to the faces as the mesh now holds them.
  const std::vector<mesh::Face> faces = test::FacesOf(s.mesh);
  const std::vector<std::uint16_t> expected = ReferenceLabels(faces, s.mesh.vertex_count);
  ASSERT_GT(expected.size(), 0u);
  EXPECT_EQ(std::vector<std::uint16_t>(result.labels.chunk_ids.data(), result.labels.chunk_ids.data() + faces.size()),
            expected);
  EXPECT_EQ(result.labels.chunk_count, *std::max_element(expected.begin(), expected.end()));
  EXPECT_GT(result.labels.chunk_count, 10u);

  // Every vertex has a first pair, the pairs are sorted by vertex, and each names a face that
  // has a corner at that vertex.
  const VertexFaceIncidence& inc = result.incidence;
  ASSERT_EQ(inc.vertex_count, s.mesh.vertex_count);
  ASSERT_EQ(inc.pair_count, 3 * s.mesh.face_count);
  for (std::uint32_t v = 0; v < inc.vertex_count; ++v) {
    ASSERT_NE(inc.first[v], VertexFaceIncidence::kNoPair) << v;
    EXPECT_EQ(inc.pairs[inc.first[v]].key, v);
    // The pair before first[v] must belong to a lower vertex, which makes first[v] the start of
    // that vertex's run and not some place inside it. Pair 0 has nothing before it.
    if (inc.first[v] > 0) {
      EXPECT_LT(inc.pairs[inc.first[v] - 1].key, v);
    }
  }
  for (std::uint32_t k = 0; k < inc.pair_count; ++k) {
    const mesh::Face& f = faces[inc.pairs[k].value];
    EXPECT_TRUE(f[0] == inc.pairs[k].key || f[1] == inc.pairs[k].key || f[2] == inc.pairs[k].key);
  }
  EXPECT_EQ(s.progress.last(), "Chunks detecting - second stage ..");
}

TEST(DetectChunks, MoreChunksThanIdsShareTheLastIdInsteadOfWrapping) {
  // 70000 separate triangles: chunks 1..65534 get their own ids, the rest all get 65535.
  constexpr std::uint32_t kTriangles = 70000;
  test::MeshServices s;
  std::vector<mesh::Face> faces;
  for (std::uint32_t t = 0; t < kTriangles; ++t) faces.push_back({{3 * t, 3 * t + 1, 3 * t + 2}});
  test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(3 * kTriangles), faces);
  ChunkResult result = DetectChunks(s.mesh, s.services, ChunkForm::Full);
  EXPECT_EQ(result.labels.found_count, kTriangles);
  EXPECT_EQ(result.labels.chunk_count, kMaxChunkId);
  EXPECT_EQ(result.labels.chunk_ids[0], 1);
  // Face t is chunk t + 1 here, so face 65533 is the last with an id of its own and face 65534 is
  // the first of the 4466 that share 65535.
  EXPECT_EQ(result.labels.chunk_ids[65533], 65534);
  EXPECT_EQ(result.labels.chunk_ids[65534], 65535);
  EXPECT_EQ(result.labels.chunk_ids[kTriangles - 1], 65535);  // not 70000 mod 65536 = 4464
  StoreChunkLabels(s.mesh, std::move(result.labels));
  SortFacesByChunk(s.mesh, s.services);
  EXPECT_EQ(s.mesh.chunk_table[65535].face_count, kTriangles - 65534);
  EXPECT_EQ(s.mesh.chunk_table[65535].first_face, 65534u);
  // Chunk 4464 keeps its single face; a wrapped id would have added the last triangle to it.
  EXPECT_EQ(s.mesh.chunk_table[4464].face_count, 1u);
}

TEST(SortFacesByChunk, GroupsFacesAndBuildsTheTable) {
  //  faces 0..3 with ids 2, 1, 2, 1; chunk 1 spans x 0..1, chunk 2 spans x 10..14
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory,
                {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 2}, {14, 0, 2}, {10, 4, -2}, {1, 1, 1}},
                {{{3, 4, 5}}, {{0, 1, 2}}, {{5, 4, 3}}, {{1, 6, 2}}});
  s.mesh.chunk_ids = s.memory.ObtainElements<std::uint16_t>(4);
  const std::uint16_t ids[4] = {2, 1, 2, 1};
  for (int f = 0; f < 4; ++f) {
    s.mesh.chunk_ids[f] = ids[f];
    // The x of each normal records the face's old index, so the order after sorting can be read
    // back: faces 1 and 3 come first, then 0 and 2, each pair in its old order.
    s.mesh.face_normals[f] = {static_cast<float>(f), 0, 0};
  }
  s.mesh.chunk_count = 2;
  SortFacesByChunk(s.mesh, s.services);
  EXPECT_EQ(test::FacesOf(s.mesh), (std::vector<mesh::Face>{{{0, 1, 2}}, {{1, 6, 2}}, {{3, 4, 5}}, {{5, 4, 3}}}));
  EXPECT_EQ(IdsOf(s.mesh), (std::vector<std::uint16_t>{1, 1, 2, 2}));
  EXPECT_EQ(s.mesh.face_normals[0].x, 1);  // the normals move with their faces
  EXPECT_EQ(s.mesh.face_normals[1].x, 3);
  ASSERT_TRUE(s.mesh.chunk_table.held());
  const mesh::ChunkTableEntry& one = s.mesh.chunk_table[1];
  const mesh::ChunkTableEntry& two = s.mesh.chunk_table[2];
  EXPECT_EQ(one.face_count, 2u);
  EXPECT_EQ(one.first_face, 0u);
  EXPECT_EQ(one.maximum, (math::Vec3{1, 1, 1}));
  EXPECT_EQ(two.face_count, 2u);
  EXPECT_EQ(two.first_face, 2u);
  EXPECT_EQ(two.maximum, (math::Vec3{14, 4, 2}));
  EXPECT_EQ(two.minimum, (math::Vec3{10, 0, -2}));
  // The centre is the middle of the box, (10 + 14) / 2, (0 + 4) / 2, (2 - 2) / 2, and not the mean
  // of the corners.
  EXPECT_EQ(two.centre, (math::Vec3{12, 2, 0}));
}

TEST(SortFacesByChunk, FacesCompactedOnTheWayKeepTheirIds) {
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(9), {{{0, 1, 2}}, {{3, 3, 4}}, {{6, 7, 8}}, {{3, 4, 5}}});
  s.mesh.chunk_ids = s.memory.ObtainElements<std::uint16_t>(4);
  // Face 1 is degenerate and is dropped, so its id 2 must go with it. If the ids stayed in place,
  // the three remaining faces would read 3, 2, 1 and chunks 1 and 2 would change places.
  const std::uint16_t ids[4] = {3, 2, 1, 2};
  for (int f = 0; f < 4; ++f) s.mesh.chunk_ids[f] = ids[f];
  s.mesh.chunk_count = 3;
  SortFacesByChunk(s.mesh, s.services);
  EXPECT_EQ(test::FacesOf(s.mesh), (std::vector<mesh::Face>{{{6, 7, 8}}, {{3, 4, 5}}, {{0, 1, 2}}}));
  EXPECT_EQ(IdsOf(s.mesh), (std::vector<std::uint16_t>{1, 2, 3}));
}

TEST(ChunkEdits, InvertAndDeleteTouchOnlyTheirChunk) {
  test::MeshServices s;
  test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(10), {{{0, 1, 2}}, {{7, 8, 9}}});
  s.mesh.chunk_ids = s.memory.ObtainElements<std::uint16_t>(2);
  s.mesh.chunk_ids[0] = 1;
  s.mesh.chunk_ids[1] = 2;
  s.mesh.chunk_count = 2;
  InvertChunk(s.mesh, 2);
  // Inverting swaps the first two corners, which turns the face's winding round while it keeps the
  // same vertices.
  EXPECT_EQ(test::FacesOf(s.mesh), (std::vector<mesh::Face>{{{0, 1, 2}}, {{8, 7, 9}}}));
  InvertChunk(s.mesh, 5);   // no such chunk
  DeleteChunk(s.mesh, -1);  // nor this
  EXPECT_EQ(test::FacesOf(s.mesh), (std::vector<mesh::Face>{{{0, 1, 2}}, {{8, 7, 9}}}));
  DeleteChunk(s.mesh, 1);
  // Deleting only collapses the faces to (0, 0, 0). The face count and the other faces' places
  // stay as they are until CompactFaces runs.
  EXPECT_EQ(test::FacesOf(s.mesh), (std::vector<mesh::Face>{{{0, 0, 0}}, {{8, 7, 9}}}));
}

TEST(MirrorChunk, OneFaceChunkGetsMirroredVerticesAndFace) {
  // A 13-vertex object: chunk 1 is a fan over vertices 0..9, chunk 2 the one face (10, 11, 12).
  test::HeadlessSystem h;
  app::System& s = *h.system;
  std::vector<mesh::Face> faces;
  for (std::uint32_t k = 1; k < 9; ++k) faces.push_back({{0, k, k + 1}});
  faces.push_back({{10, 11, 12}});
  test::SetMesh(s.mesh, s.memory, std::vector<math::Vec3>(13), faces);
  Detect(s);
  SortFacesByChunk(s.mesh, s.services);
  std::vector<math::Vec3> screen;
  for (std::uint32_t v = 0; v < 13; ++v) screen.push_back({100.0f + v, 50.0f + 2 * v, -1.0f * v});
  // A quarter turn about z: (x, y, z) -> (-y, x, z) as a row vector; the mirror is undone with
  // its inverse (x, y, z) -> (y, -x, z).
  const math::Mat3 quarter{{0, 1, 0, -1, 0, 0, 0, 0, 1}};
  // The last two arguments are the screen centre that the positions above were offset by. The
  // three vertices of chunk 2 are added again at the end, with one new face that refers to them.
  MirrorChunk(s.mesh, s.services, 2, screen, quarter, 100, 50);
  ASSERT_EQ(s.mesh.vertex_count, 16u);
  ASSERT_EQ(s.mesh.face_count, 10u);
  EXPECT_EQ(s.mesh.faces[9], (mesh::Face{{13, 14, 15}}));
  for (std::uint32_t j = 0; j < 3; ++j) {
    const float v = 10.0f + j;
    // Seen on screen (minus the centre): (v, 2v, -v); mirrored (-v, 2v, -v); turned back.
    EXPECT_EQ(s.mesh.vertices[10 + j], (math::Vec3{2 * v, -v, -v})) << j;
    EXPECT_EQ(s.mesh.vertices[13 + j], (math::Vec3{2 * v, v, -v})) << j;
  }
  EXPECT_EQ(s.mesh.vertices[0], (math::Vec3{0, 0, 0}));
  // The mesh now has 16 vertices, so screen grows to match and the unknown id is the only thing
  // wrong with the call.
  screen.resize(16);
  MirrorChunk(s.mesh, s.services, 7, screen, quarter, 100, 50);  // no such chunk: nothing added
  EXPECT_EQ(s.mesh.vertex_count, 16u);
}

// A chunk click edit and its follow-up: compaction, unused-vertex removal and the rebuild.
void FollowUp(app::System& s) {
  // Compaction comes first because the (0, 0, 0) faces of a deleted chunk would still count vertex
  // 0 as used. The derived data comes last, since the two steps before it change the face and
  // vertex numbering.
  meshops::CompactFaces(s.mesh, s.services);
  meshops::RemoveUnusedVertices(s.mesh, s.services, s.mesh.vertices.data());
  meshops::RebuildDerived(s.mesh, s.services, meshops::TextureMapping{});
}

TEST(ChunkCommands, SearchAndClickEditsWithTheirFollowUp) {
  test::HeadlessSystem h;
  app::System& s = *h.system;
  //  chunk 1: two faces over 0..3; chunk 2: one face over 4..6
  test::SetMesh(s.mesh, s.memory, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, 1, 0}},
                {{{0, 1, 2}}, {{4, 5, 6}}, {{0, 2, 3}}});
  s.panel.pending_command = static_cast<std::uint16_t>(app::Button::SrchChunk);
  app::RunPendingCommand(s);
  EXPECT_EQ(s.mesh.chunk_count, 2u);
  bool shown = false;
  for (const app::StatisticsText& t : app::StatisticsBlock(s)) shown |= t.text == "Separate chunks number:";
  EXPECT_TRUE(shown);

  const math::Mat3 identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
  DeleteChunk(s.mesh, 2);
  FollowUp(s);
  EXPECT_EQ(s.mesh.face_count, 2u);
  EXPECT_EQ(s.mesh.vertex_count, 4u);
  EXPECT_EQ(s.mesh.chunk_count, 1u);
  // The two triangles form a square with one diagonal: four sides and one shared edge.
  EXPECT_EQ(s.mesh.edge_count, 5u);

  // Mirror the one remaining chunk: a second, separate chunk appears.
  std::vector<math::Vec3> screen;
  // One position for each of the four remaining vertices. They lie 10 to 11 to the right of the
  // centre, so the mirror image lands 10 to 11 to the left, clear of the original.
  for (std::uint32_t v = 0; v < 4; ++v) screen.push_back({s.layout.view_centre_x + 10.0f + v % 2, v / 2.0f, 0});
  MirrorChunk(s.mesh, s.services, 1, screen, identity, s.layout.view_centre_x, s.layout.view_centre_y);
  FollowUp(s);
  EXPECT_EQ(s.mesh.vertex_count, 8u);
  EXPECT_EQ(s.mesh.face_count, 4u);
  // The copy has vertices of its own and shares none with the original, so detection counts it as
  // a second chunk.
  EXPECT_EQ(s.mesh.chunk_count, 2u);
  EXPECT_GE(s.mesh.vertex_normals.capacity(), 8u);
}

}  // namespace
}  // namespace varnel::meshops
