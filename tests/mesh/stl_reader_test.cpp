// The STL reader: binary decided by size even under a "solid" header, ASCII loops, the weld of
// equal corners, the refusals, and every truncation.

#include "mesh/stl_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mesh/reader_harness.h"

namespace varnel::mesh {
namespace {

const test::Reader kStl = ReadStl;


void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<std::uint8_t>& b, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutU32(b, bits);
}

// A binary STL of the triangles (three corners each), its 80-byte header starting with `header`.
std::vector<std::uint8_t> BinaryStl(const std::string& header, const std::vector<std::array<math::Vec3, 3>>& triangles) {
  std::vector<std::uint8_t> b(80, 0);
  std::memcpy(b.data(), header.data(), std::min<std::size_t>(header.size(), 80));
  PutU32(b, static_cast<std::uint32_t>(triangles.size()));
  for (const auto& t : triangles) {
    for (int k = 0; k < 3; ++k) PutF32(b, 0);  // the normal
    for (const math::Vec3& p : t) {
      PutF32(b, p.x);
      PutF32(b, p.y);
      PutF32(b, p.z);
    }
    b.push_back(0);
    b.push_back(0);
  }
  return b;
}

// Two triangles of a unit square sharing the edge (1,0,0)-(0,1,0):
//   (0,1,0) 2 ---- 3 (1,1,0)
//           | \    |
//   (0,0,0) 0 ---- 1 (1,0,0)
const std::vector<std::array<math::Vec3, 3>> kSquare = {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{0, 1, 0}, {1, 0, 0}, {1, 1, 0}}}};

TEST(ReadStl, BinaryWithASolidHeaderIsDecidedBySizeAndWelded) {
  const std::vector<std::uint8_t> image = BinaryStl("solid square, binary all the same", kSquare);
  EXPECT_TRUE(IsBinaryStl(image));
  const test::ReadBack r = test::ReadImage(kStl, image);
  ASSERT_TRUE(r.result.ok) << r.result.reason;
  // The shared corners are one vertex each, numbered by first appearance.
  EXPECT_EQ(r.vertices, (std::vector<math::Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(r.faces, (std::vector<Face>{{{0, 1, 2}}, {{2, 1, 3}}}));
}

TEST(ReadStl, MinusZeroIsAnotherPositionAndNotANumberBecomesZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const test::ReadBack r = test::ReadImage(
      kStl, BinaryStl("", {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{-0.0f, 0, 0}, {1, 0, 0}, {nan, 1, 0}}}}));
  ASSERT_TRUE(r.result.ok) << r.result.reason;
  // -0 is welded to nothing; the NaN corner became (0, 1, 0) and joined vertex 2.
  ASSERT_EQ(r.vertices.size(), 4u);
  EXPECT_TRUE(std::signbit(r.vertices[3].x));
  EXPECT_EQ(r.faces[1], (Face{{3, 1, 2}}));
}

TEST(ReadStl, AssimpCubesBinaryAndAsciiWeldToTheSameEightVertices) {
  const test::ReadBack binary = test::ReadImage(kStl, test::ObjectDataFile("cube_assimp_binary.stl"));
  const test::ReadBack ascii = test::ReadImage(kStl, test::ObjectDataFile("cube_assimp_ascii.stl"));
  ASSERT_TRUE(binary.result.ok) << binary.result.reason;
  ASSERT_TRUE(ascii.result.ok) << ascii.result.reason;
  EXPECT_EQ(binary.result.counts, (ObjectCounts{8, 12}));
  EXPECT_EQ(ascii.vertices, binary.vertices);
  EXPECT_EQ(ascii.faces, binary.faces);
}

struct Case {
  const char* name;
  std::string text;
  ObjectCounts counts;      // {0, 0}: refused
  const char* reason = "";  // a part of the refusal's reason
};

TEST(ReadStl, AsciiTable) {
  const std::string tri = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
  const Case cases[] = {
      {"one facet", "solid t\n" + tri + "endsolid t\n", {3, 1}},
      {"a quad loop as a fan, CRLF", "solid q\r\nfacet normal 0 0 1\r\nouter loop\r\nvertex 0 0 0\r\nvertex 1 0 0\r\n"
                                     "vertex 1 1 0\r\nvertex 0 1 0\r\nendloop\r\nendfacet\r\nendsolid\r\n", {4, 2}},
      {"two solids, one object", "solid a\n" + tri + "endsolid a\nsolid b\n" + tri + "endsolid b\n", {3, 2}},
      // Exporters write the keywords in upper or mixed case too.
      {"upper case", "SOLID T\nFACET NORMAL 0 0 1\nOUTER LOOP\nVERTEX 0 0 0\nVERTEX 1 0 0\nVERTEX 0 1 0\nENDLOOP\n"
                     "ENDFACET\nENDSOLID T\n", {3, 1}},
      {"mixed case", "Solid t\nFacet Normal 0 0 1\nOuter Loop\nVertex 0 0 0\nvErTeX 1 0 0\nVertex 0 1 0\nEndLoop\n"
                     "EndFacet\nEndSolid t\n", {3, 1}},
      {"an upper-case word that is no keyword", "SOLID T\nFACET NORMAL 0 0 1\nOUTER LOOP\nVERTEXES 0 0 0\n", {}, "line 4"},
      {"upper case outer, no loop", "SOLID T\nFACET NORMAL 0 0 1\nOUTER LOOPS\n", {}, "line 3"},
      {"a vertex outside a loop", "solid t\nvertex 0 0 0\n", {}, "line 2"},
      {"a loop of two", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\n", {}, "line 6"},
      {"an unknown word", "solid t\nfacet normal 0 0 1\nouter loop\nvertx 0 0 0\n", {}, "line 4"},
      {"a vertex of two numbers", "solid t\nouter loop\nvertex 0 0\n", {}, "line 3"},
      {"ends inside a loop", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n", {}, "inside a loop"},
      {"no facet", "solid empty\nendsolid empty\n", {}, "no triangles"},
      {"neither binary nor solid", "facet normal", {}, "too short"},
  };
  for (const Case& c : cases) {
    const test::ReadBack r = test::ReadImage(kStl, test::BytesOf(c.text));
    if (c.counts == ObjectCounts{}) {
      EXPECT_FALSE(r.result.ok) << c.name;
      EXPECT_NE(r.result.reason.find(c.reason), std::string::npos) << c.name << ": " << r.result.reason;
    } else {
      EXPECT_TRUE(r.result.ok) << c.name << ": " << r.result.reason;
      EXPECT_EQ(r.result.counts, c.counts) << c.name;
    }
  }
}

TEST(ReadStl, LyingCountsAreRefusedBeforeAnythingIsObtained) {
  std::vector<std::uint8_t> image = BinaryStl("", kSquare);
  const struct {
    const char* name;
    std::uint32_t count;
  } lies[] = {{"one triangle more than the bytes", 3}, {"four billion triangles", 0xFFFFFFFFu}};
  for (const auto& lie : lies) {
    std::vector<std::uint8_t> lying = image;
    for (int i = 0; i < 4; ++i) lying[80 + i] = static_cast<std::uint8_t>(lie.count >> (8 * i));
    const std::string reason = test::RefusalWithoutMemory(kStl, lying);
    EXPECT_NE(reason.find("bytes"), std::string::npos) << lie.name << ": " << reason;
  }
}

TEST(ReadStl, EveryTruncationIsRefusedOrReadWhole) {
  // A binary file cut short is no longer binary by size; its header is not "solid", so each cut
  // is refused. A cut ASCII file reads the facets it still holds whole.
  for (const auto& r : test::ReadEveryTruncation(kStl, BinaryStl("", kSquare))) EXPECT_FALSE(r.ok);
  const std::vector<std::uint8_t> ascii = test::ObjectDataFile("cube_assimp_ascii.stl");
  const std::vector<MeshReadResult> cut = test::ReadEveryTruncation(kStl, ascii);
  int read = 0;
  for (const MeshReadResult& r : cut) read += r.ok;
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace varnel::mesh
