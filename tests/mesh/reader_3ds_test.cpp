// The 3DS reader: several meshes joined into one object, the chunk walk over lengths that are 0,
// wrong or lying, named objects without meshes, and every truncation of a small file.

#include "mesh/reader_3ds.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <memory>

#include "mesh/chunk_fixture.h"

namespace varnel::mesh {
namespace {

using test::Bytes;
using test::Cat;

struct Read {
  ObjectScan scan;
  std::vector<math::Vec3> vertices;
  std::vector<Face> faces;
};

// Counts, then reads into arrays of exactly the counted size, from a heap copy of exactly the
// image's size (so that an overread is a sanitizer finding).
Read CountAndRead(const Bytes& image) {
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[image.size() ? image.size() : 1]);
  std::copy(image.begin(), image.end(), copy.get());
  const std::span<const std::uint8_t> view(copy.get(), image.size());
  Read r;
  r.scan = Count3ds(view);
  r.vertices.resize(r.scan.counts.vertex_count);
  r.faces.resize(r.scan.counts.face_count);
  const ObjectCounts wrote = Read3ds(view, r.vertices, r.faces);
  EXPECT_EQ(wrote, r.scan.counts) << "the two passes disagree";
  for (const Face& f : r.faces)
    for (int k = 0; k < 3; ++k) EXPECT_LT(f[k], r.vertices.size());
  return r;
}

std::vector<math::Vec3> Shifted(std::vector<math::Vec3> points, float dx) {
  for (math::Vec3& p : points) p.x += dx;
  return points;
}

// The two-mesh file: a cube (8 vertices) and, shifted, a tetrahedron (4 vertices).
Bytes TwoMeshes() {
  return test::MainFile(Cat({test::NamedMesh("cube", test::CubePoints(), test::CubeFaces()),
                             test::NamedMesh("tetra", Shifted(test::TetraPoints(), 5), test::TetraFaces())}));
}

TEST(Read3ds, TwoMeshesBecomeOneObjectWithTheSecondRenumbered) {
  const Read r = CountAndRead(TwoMeshes());
  ASSERT_TRUE(r.scan.usable());
  ASSERT_EQ(r.scan.counts, (ObjectCounts{12, 16}));
  // The vertices in file order, the floats unchanged.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.vertices[i], test::CubePoints()[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.vertices[8 + i], Shifted(test::TetraPoints(), 5)[i]);
  for (int j = 0; j < 12; ++j) EXPECT_EQ(r.faces[j], test::CubeFaces()[j]);
  // The second mesh's faces index 8..11: its own indices plus the 8 vertices before it.
  for (int j = 0; j < 4; ++j) {
    const Face t = test::TetraFaces()[j];
    EXPECT_EQ(r.faces[12 + j], (Face{{t[0] + 8, t[1] + 8, t[2] + 8}}));
  }
}

TEST(Read3ds, InnerLengthsOfZeroReadBackWhole) {
  // The layout of a writer that fills in only the main length: every inner chunk says 0.
  //   0 4D4D len | 6 3D3D 0 | 12 4000 0 | 18 "" | 19 4100 0 | 25 4110 0 n | 33 points | 4120 0 m | faces
  Bytes b;
  test::PutU16(b, kChunkMain);
  test::PutU32(b, 0);
  for (std::uint16_t id : {kChunkEditor, kChunkNamedObject}) {
    test::PutU16(b, id);
    test::PutU32(b, 0);
  }
  b.push_back(0);
  test::PutU16(b, kChunkTriangleMesh);
  test::PutU32(b, 0);
  const Bytes points = test::PointList(test::TetraPoints());
  const Bytes faces = test::FaceList(test::TetraFaces());
  for (const Bytes* list : {&points, &faces}) {
    Bytes chunk = *list;
    test::SetU32(chunk, 2, 0);
    b.insert(b.end(), chunk.begin(), chunk.end());
  }
  test::SetU32(b, 2, static_cast<std::uint32_t>(b.size()));
  ASSERT_EQ(b.size(), 121u);  // 41 + 12 V + 8 F for the tetrahedron
  const Read r = CountAndRead(b);
  EXPECT_EQ(r.scan.counts, (ObjectCounts{4, 4}));
  EXPECT_EQ(r.vertices, test::TetraPoints());
  EXPECT_EQ(r.faces, test::TetraFaces());
}

TEST(Read3ds, NamedObjectsWithoutMeshesDoNotHideTheMeshesAfterThem) {
  // editor: [version] [camera "cam" 0x4700] [cube] [light "sun" 0x4600] [tetra], plus materials
  // before and a keyframer after, as real files have them.
  Bytes camera_data(32, 0x11), light_data(12, 0x22), material(40, 0x33), keyframer(50, 0x44);
  const Bytes file = test::Chunk(
      kChunkMain,
      Cat({test::Chunk(kChunkVersion, Bytes{3, 0, 0, 0}),
           test::Chunk(kChunkEditor,
                       Cat({test::Chunk(kChunkMeshVersion, Bytes{3, 0, 0, 0}), test::Chunk(0xAFFF, material),
                            test::Chunk(kChunkNamedObject, Cat({test::Name("cam"), test::Chunk(0x4700, camera_data)})),
                            test::NamedMesh("cube", test::CubePoints(), test::CubeFaces()),
                            test::Chunk(kChunkNamedObject, Cat({test::Name("sun"), test::Chunk(0x4600, light_data)})),
                            test::NamedMesh("tetra", test::TetraPoints(), test::TetraFaces())})),
           test::Chunk(0xB000, keyframer)}));
  EXPECT_EQ(CountAndRead(file).scan.counts, (ObjectCounts{12, 16}));
}

TEST(Read3ds, ChunksAroundThePointsAndAfterTheFacesAreSteppedOver) {
  // mesh: [4111 flags] [4110 points] [4140 mapping] [4160 matrix] [4120 faces [4130 material] [4150 smoothing]]
  const Bytes faces = test::FaceList(test::CubeFaces(), Cat({test::Chunk(0x4130, test::Name("mat")),
                                                             test::Chunk(0x4150, Bytes(48, 1))}));
  const Bytes mesh = test::Chunk(kChunkTriangleMesh,
                                 Cat({test::Chunk(0x4111, Bytes(18, 0)), test::PointList(test::CubePoints()),
                                      test::Chunk(0x4140, Bytes(66, 0)), test::Chunk(0x4160, Bytes(48, 0)), faces}));
  const Bytes file = test::MainFile(Cat({test::Chunk(kChunkNamedObject, Cat({test::Name("box"), mesh})),
                                         test::NamedMesh("t", test::TetraPoints(), test::TetraFaces())}));
  const Read r = CountAndRead(file);
  EXPECT_EQ(r.scan.counts, (ObjectCounts{12, 16}));
  EXPECT_EQ(r.faces[12], (Face{{8, 10, 9}}));
}

TEST(Read3ds, FacesWithIndicesOutsideTheirMeshAreDropped) {
  // Mesh 1 has 3 vertices; its face (0, 1, 3) would index mesh 2's first vertex: dropped, like
  // (0, 1, 65535). Mesh 2's faces keep their renumbering.
  const std::vector<math::Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const Bytes file = test::MainFile(
      Cat({test::NamedMesh("a", tri, {Face{{0, 1, 2}}, Face{{0, 1, 3}}, Face{{0, 1, 65535}}, Face{{2, 1, 0}}}),
           test::NamedMesh("b", tri, {Face{{0, 2, 1}}, Face{{3, 0, 1}}})}));
  const Read r = CountAndRead(file);
  EXPECT_EQ(r.scan.counts, (ObjectCounts{6, 3}));
  EXPECT_EQ(r.faces, (std::vector<Face>{Face{{0, 1, 2}}, Face{{2, 1, 0}}, Face{{3, 5, 4}}}));
}

TEST(Read3ds, NonFiniteCoordinatesBecomeFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Bytes file = test::MainFile(test::NamedMesh("a", {{nan, 1, 2}, {inf, -inf, 3}, {0, 1, 0}}, {Face{{0, 1, 2}}}));
  const Read r = CountAndRead(file);
  ASSERT_EQ(r.vertices.size(), 3u);
  EXPECT_EQ(r.vertices[0], (math::Vec3{0, 1, 2}));
  EXPECT_EQ(r.vertices[1], (math::Vec3{FLT_MAX, -FLT_MAX, 3}));
  EXPECT_EQ(r.vertices[2], (math::Vec3{0, 1, 0}));
}

TEST(Read3ds, DestinationsSmallerThanTheCountsAreNeverOverrun) {
  const Bytes file = TwoMeshes();
  std::vector<math::Vec3> vertices(10);  // room for the cube's 8, not the tetrahedron's 4 more
  std::vector<Face> faces(20);
  const ObjectCounts wrote = Read3ds(file, vertices, faces);
  EXPECT_EQ(wrote, (ObjectCounts{8, 12}));
}

// Where each mesh's point and face records end in TwoMeshes(): a walk over an image cut there
// (its main length patched to the cut) counts a mesh's points exactly when they fit, and its
// faces exactly when they fit.
TEST(Read3ds, EveryTruncationGivesTheMeshesThatFit) {
  const Bytes full = TwoMeshes();
  const Bytes cube = test::NamedMesh("cube", test::CubePoints(), test::CubeFaces());
  // main 6 + editor 6 + object 6 + "cube\0" 5 + mesh 6 + point header 8.
  const std::size_t cube_points_end = 6 + 6 + 6 + 5 + 6 + 8 + 12 * 8;
  const std::size_t cube_faces_end = cube_points_end + 8 + 8 * 12;
  const std::size_t tetra_points_end = 12 + cube.size() + 6 + 6 + 6 + 8 + 12 * 4;
  const std::size_t tetra_faces_end = tetra_points_end + 8 + 8 * 4;
  ASSERT_EQ(tetra_faces_end, full.size());
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    Bytes image(full.begin(), full.begin() + cut);
    // As cut, the main length no longer matches the size: not a 3DS object.
    EXPECT_FALSE(CountAndRead(image).scan.is_object) << cut;
    if (cut < 6) continue;
    test::SetU32(image, 2, static_cast<std::uint32_t>(cut));
    const Read r = CountAndRead(image);
    ASSERT_TRUE(r.scan.is_object) << cut;
    const std::uint32_t v = (cut >= cube_points_end ? 8 : 0) + (cut >= tetra_points_end ? 4 : 0);
    const std::uint32_t f = (cut >= cube_faces_end ? 12 : 0) + (cut >= tetra_faces_end ? 4 : 0);
    EXPECT_EQ(r.scan.counts, (ObjectCounts{v, f})) << "cut at " << cut;
  }
}

TEST(Read3ds, BrokenFieldsGiveTheirVerdictOrPartialResult) {
  const Bytes cube = test::NamedMesh("cube", test::CubePoints(), test::CubeFaces());
  const std::size_t cube_at = 12;                 // the cube's named object in TwoMeshes()
  const std::size_t points_at = cube_at + 6 + 5 + 6;  // its point list chunk
  const std::size_t faces_at = points_at + 8 + 12 * 8;
  const std::size_t tetra_at = cube_at + cube.size();
  struct Case {
    const char* name;
    std::function<void(Bytes&)> corrupt;
    bool is_object;
    ObjectCounts counts;
  };
  const Case cases[] = {
      {"intact", [](Bytes&) {}, true, {12, 16}},
      {"empty", [](Bytes& b) { b.clear(); }, false, {}},
      {"shorter than a chunk header", [](Bytes& b) { b.resize(5); }, false, {}},
      {"main identifier wrong", [](Bytes& b) { b[0] = 0x4E; }, false, {}},
      {"main length one more than the size", [](Bytes& b) { test::SetU32(b, 2, test::GetU32(b, 2) + 1); }, false, {}},
      {"main length one less than the size", [](Bytes& b) { test::SetU32(b, 2, test::GetU32(b, 2) - 1); }, false, {}},
      {"main length 0", [](Bytes& b) { test::SetU32(b, 2, 0); }, false, {}},
      {"a picture's first bytes", [](Bytes& b) { b = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}; }, false, {}},
      // A chunk the search for the editor data must step over, shorter than its header or past the end.
      {"chunk length below 6", [](Bytes& b) { b.insert(b.begin() + 6, {0x02, 0x00, 5, 0, 0, 0}); test::SetU32(b, 2, static_cast<std::uint32_t>(b.size())); }, true, {0, 0}},
      {"chunk length past the end", [](Bytes& b) { b.insert(b.begin() + 6, {0x02, 0x00, 0xFF, 0xFF, 0, 0}); test::SetU32(b, 2, static_cast<std::uint32_t>(b.size())); }, true, {0, 0}},
      // The cube's counts larger than its data: its records are not read, the tetrahedron after it is.
      {"point count past the object", [&](Bytes& b) { b[points_at + 6] = 0x60; b[points_at + 7] = 0xEA; }, true, {4, 4}},
      {"face count past the object", [&](Bytes& b) { b[faces_at + 6] = 0xFF; b[faces_at + 7] = 0xFF; }, true, {12, 4}},
      // A named object longer than its parent is bounded by the parent: the cube is read, the walk ends there.
      {"named object longer than the file", [&](Bytes& b) { test::SetU32(b, cube_at + 2, 0x7FFFFFFF); }, true, {8, 12}},
      // The name runs into the mesh chunk: the cube cannot be found, the tetrahedron still is.
      {"name without its NUL", [&](Bytes& b) { b[cube_at + 6 + 4] = 'x'; }, true, {4, 4}},
      {"named object shorter than its name", [&](Bytes& b) { test::SetU32(b, cube_at + 2, 8); }, true, {0, 0}},
      {"face index out of range", [&](Bytes& b) { b[faces_at + 8] = 8; }, true, {12, 15}},
      {"second named object identifier changed", [&](Bytes& b) { b[tetra_at + 1] = 0x41; }, true, {8, 12}},
  };
  for (const Case& c : cases) {
    Bytes image = TwoMeshes();
    c.corrupt(image);
    const Read r = CountAndRead(image);
    EXPECT_EQ(r.scan.is_object, c.is_object) << c.name;
    EXPECT_EQ(r.scan.counts, c.counts) << c.name;
  }
}

}  // namespace
}  // namespace varnel::mesh
