// The 3DS writer: true chunk lengths, unsigned indices, and objects beyond 16-bit counts written
// as several meshes that read back into the same triangles.

#include "mesh/writer_3ds.h"

#include <gtest/gtest.h>

#include <array>

#include "mesh/chunk_fixture.h"
#include "mesh/reader_3ds.h"

namespace varnel::mesh {
namespace {

// Checks the 3DS writer by building its output in memory and examining it in two independent ways.
// Write turns points and faces into file bytes; Meshes walks the raw chunks by their stored
// lengths to see how the object was divided, while ReadBack passes the same bytes through Count3ds
// and Read3ds to recover the geometry. Where a split renumbers the vertices, Triangles replaces
// indices by corner positions, so the tests compare shape and face order instead of numbering.
test::Bytes Write(const std::vector<math::Vec3>& points, const std::vector<Face>& faces) {
  platform::Memory memory;
  const platform::FileImage image = Object3dsImage(points, faces, memory);
  return test::Bytes(image.bytes.data(), image.bytes.data() + image.size);
}

struct Back {
  ObjectScan scan;
  std::vector<math::Vec3> vertices;
  std::vector<Face> faces;
};
Back ReadBack(const test::Bytes& file) {
  Back b;
  b.scan = Count3ds(file);
  // Read3ds fills arrays that already have their size, so the counting pass must come first; the
  // counts it returns must then equal those the arrays were sized by.
  b.vertices.resize(b.scan.counts.vertex_count);
  b.faces.resize(b.scan.counts.face_count);
  EXPECT_EQ(Read3ds(file, b.vertices, b.faces), b.scan.counts);
  return b;
}

using Triangle = std::array<math::Vec3, 3>;
std::vector<Triangle> Triangles(const std::vector<math::Vec3>& points, const std::vector<Face>& faces) {
  std::vector<Triangle> out;
  for (const Face& f : faces) out.push_back({points[f[0]], points[f[1]], points[f[2]]});
  return out;
}

// The named objects of a written file, in order, found by walking its chunk tree by the lengths:
// (name, vertex count, face count).
struct MeshInfo {
  std::string name;
  std::uint32_t vertices = 0, faces = 0;
  friend bool operator==(const MeshInfo&, const MeshInfo&) = default;
};
void CollectMeshes(const test::Bytes& b, std::size_t begin, std::size_t end, std::vector<MeshInfo>& out) {
  for (std::size_t at = begin; at + 6 <= end;) {
    const std::uint32_t id = b[at] | b[at + 1] << 8;
    const std::uint32_t length = test::GetU32(b, at + 2);
    // A length below 6 would not cover the header, and 0 would keep the loop on the same spot
    // forever; a length past end would leave the parent. Either one ends this level, so the chunks
    // after it go missing from the result.
    if (length < 6 || length > end - at) return;
    if (id == kChunkMain || id == kChunkEditor || id == kChunkTriangleMesh) CollectMeshes(b, at + 6, at + length, out);
    if (id == kChunkNamedObject) {
      // The children start right after the name's zero byte. Without one, nul equals the chunk's
      // end and the recursion finds no room for a header.
      const std::size_t nul = std::find(b.begin() + at + 6, b.begin() + at + length, 0) - b.begin();
      out.push_back({std::string(b.begin() + at + 6, b.begin() + nul)});
      CollectMeshes(b, nul + 1, at + length, out);
    }
    // The lists sit below their named object, whose entry was pushed before the recursion, so
    // out.back() is the object they belong to. The 16-bit count follows the 6-byte header, low
    // byte first.
    if (id == kChunkPointList) out.back().vertices = b[at + 6] | b[at + 7] << 8;
    if (id == kChunkFaceList) out.back().faces = b[at + 6] | b[at + 7] << 8;
    at += length;
  }
}
std::vector<MeshInfo> Meshes(const test::Bytes& b) {
  std::vector<MeshInfo> out;
  CollectMeshes(b, 0, b.size(), out);
  return out;
}

TEST(Object3dsImage, TetrahedronWithTrueLengths) {
  const test::Bytes file = Write(test::TetraPoints(), test::TetraFaces());
  // main 6 + version 10 + editor 6 + mesh version 10 + object 6 + "Object01\0" 9 + mesh 6
  // + points 8 + 48 + faces 8 + 32.
  ASSERT_EQ(file.size(), 149u);
  EXPECT_EQ(test::GetU32(file, 2), 149u);
  EXPECT_TRUE(test::WellFormed(file, 0, file.size()));
  // Each length counts its own header and everything nested in it: 149 - 16 = 133 for the editor,
  // 149 - 32 = 117 for the object, 149 - 47 = 102 for the mesh.
  const test::Bytes expected_start = test::Cat({test::Bytes{0x4D, 0x4D, 149, 0, 0, 0, 0x02, 0x00, 10, 0, 0, 0, 3, 0, 0, 0},
                                               test::Bytes{0x3D, 0x3D, 133, 0, 0, 0, 0x3E, 0x3D, 10, 0, 0, 0, 3, 0, 0, 0},
                                               test::Bytes{0x00, 0x40, 117, 0, 0, 0}, test::Name("Object01"),
                                               test::Bytes{0x00, 0x41, 102, 0, 0, 0, 0x10, 0x41, 56, 0, 0, 0, 4, 0}});
  EXPECT_EQ(test::Bytes(file.begin(), file.begin() + expected_start.size()), expected_start);
  // The face list: 0x4120, 40 bytes, 4 faces of (a, b, c, 0).
  EXPECT_EQ(test::Bytes(file.begin() + 109, file.begin() + 125),
            (test::Bytes{0x20, 0x41, 40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 1, 0, 0, 0}));
  const Back back = ReadBack(file);
  EXPECT_EQ(back.vertices, test::TetraPoints());
  EXPECT_EQ(back.faces, test::TetraFaces());
}

TEST(Object3dsImage, IndicesAbove32767AreWrittenUnsigned) {
  std::vector<math::Vec3> points(40000);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {float(i), float(i % 7), -float(i % 13)};
  // 32767 is the largest signed 16-bit value, so the corners fall on both sides of it; 32768 read
  // as signed would be -32768. 65535 % 40000 is 25535.
  const std::vector<Face> faces = {Face{{39999, 32768, 0}}, Face{{32767, 65535 % 40000, 39998}}};
  const test::Bytes file = Write(points, faces);
  EXPECT_EQ(Meshes(file), (std::vector<MeshInfo>{{"Object01", 40000, 2}}));
  const Back back = ReadBack(file);
  EXPECT_EQ(back.vertices, points);  // one mesh: the points in order, the faces unchanged
  EXPECT_EQ(back.faces, faces);
}

TEST(Object3dsImage, MoreThan65535VerticesBecomeSeveralMeshesWithTheSameTriangles) {
  // A strip of 70001 points and 69999 triangles (i, i + 1, i + 2), plus a closing triangle that
  // joins the two ends, and one point no face uses.
  std::vector<math::Vec3> points(70002);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {float(i), float(i & 1), float(i % 3)};
  std::vector<Face> faces;
  for (std::uint32_t i = 0; i + 2 < 70001; ++i) faces.push_back(Face{{i, i + 1, i + 2}});
  faces.push_back(Face{{70000, 0, 1}});
  const test::Bytes file = Write(points, faces);
  EXPECT_TRUE(test::WellFormed(file, 0, file.size()));
  const std::vector<MeshInfo> meshes = Meshes(file);
  ASSERT_EQ(meshes.size(), 2u);
  // Triangle i needs points up to i + 2, so 65535 vertices (0 to 65534) hold triangles 0 to 65532,
  // which is 65533 faces. The other 4467 of the 70000 go to the second mesh.
  EXPECT_EQ(meshes[0], (MeshInfo{"Object01", 65535, 65533}));
  EXPECT_EQ(meshes[1].name, "Object02");
  const Back back = ReadBack(file);
  ASSERT_EQ(back.faces.size(), faces.size());
  EXPECT_EQ(Triangles(back.vertices, back.faces), Triangles(points, faces));
  // Every point is in the file (the unused one too); points shared by both meshes are in both.
  EXPECT_EQ(back.vertices.size(), meshes[0].vertices + meshes[1].vertices);
  EXPECT_EQ(back.vertices.back(), points.back());
}

TEST(Object3dsImage, MoreThan65535FacesOnFewVerticesAreSplitByFaces) {
  std::vector<math::Vec3> points(300);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {float(i), 1.0f, 2.0f};
  std::vector<Face> faces(140000);
  // The 300 points fit one mesh easily, so only the face count can force the split: 65535 + 65535
  // + 8930.
  for (std::uint32_t j = 0; j < faces.size(); ++j) faces[j] = Face{{j % 300, (j * 7 + 1) % 300, (j * 13 + 2) % 300}};
  const test::Bytes file = Write(points, faces);
  const std::vector<MeshInfo> meshes = Meshes(file);
  ASSERT_EQ(meshes.size(), 3u);
  EXPECT_EQ(meshes[0].faces, 65535u);
  EXPECT_EQ(meshes[1].faces, 65535u);
  EXPECT_EQ(meshes[2].faces, 140000u - 2 * 65535u);
  const Back back = ReadBack(file);
  EXPECT_EQ(Triangles(back.vertices, back.faces), Triangles(points, faces));
}

TEST(Object3dsImage, FacesThatIndexNoPointAreLeftOut) {
  // With four points the valid indices are 0 to 3: 4 is one too far, and 0xFFFFFFFF is the largest
  // index a face can hold.
  const std::vector<Face> faces = {Face{{0, 1, 2}}, Face{{0xFFFFFFFFu, 1, 2}}, Face{{0, 4, 1}}, Face{{3, 2, 1}}};
  const Back back = ReadBack(Write(test::TetraPoints(), faces));
  EXPECT_EQ(back.faces, (std::vector<Face>{Face{{0, 1, 2}}, Face{{3, 2, 1}}}));
}

TEST(Object3dsImage, AnEmptyObjectIsOneEmptyMesh) {
  const test::Bytes file = Write({}, {});
  EXPECT_TRUE(test::WellFormed(file, 0, file.size()));
  EXPECT_EQ(Meshes(file), (std::vector<MeshInfo>{{"Object01", 0, 0}}));
  EXPECT_EQ(ReadBack(file).scan.counts, (ObjectCounts{0, 0}));
}

}  // namespace
}  // namespace varnel::mesh
