// The PLY reader: the three formats, coordinates and indices of every type, the elements and
// properties it steps over, lying headers, and every truncation of a big-endian file.

#include "mesh/ply_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mesh/reader_harness.h"

namespace varnel::mesh {
namespace {

// Checks ReadPly on files built in memory and on stored cubes, in binary of both byte orders and
// in ASCII. Binary images come from Packer, which appends each value at the width of its C++ type,
// so the order and types of the Put calls must match the header's property lines. ASCII images are
// joined from header and data pieces that only form a valid file in the right order. As with the
// OFF tests, the adapter leaves Memory unused and the harness supplies the destination arrays.
const test::Reader kPly = [](std::span<const std::uint8_t> image, platform::Memory&, const MeshPlacer& place) {
  return ReadPly(image, place);
};


// Packs values into bytes in one byte order.
struct Packer {
  bool big = false;
  std::vector<std::uint8_t> bytes;
  // T is deduced from the argument and decides how many bytes are written, so callers cast or
  // brace a value to the declared property type.
  template <class T>
  Packer& Put(T value) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    // memcpy leaves the bytes in host order, and the big branch writes them backwards, which
    // relies on a little-endian host. The 16-bit value 1 is 01 00 in raw and goes out as 00 01.
    if (big)
      for (std::size_t i = sizeof(T); i-- > 0;) bytes.push_back(raw[i]);
    else
      for (std::size_t i = 0; i < sizeof(T); ++i) bytes.push_back(raw[i]);
    return *this;
  }
};

// A square (0,0,0) (1,0,0) (1,1,0) (0,1,0) as one quad, in a file of mixed types: x double, y
// float, z short, an extra colour byte; an "edge" element between the vertices and the faces;
// the face's index list counted by a byte, its items unsigned shorts, then an int of flags.
std::vector<std::uint8_t> MixedBinaryPly(bool big) {
  // The edge element and the properties red and flags exist to be stepped over: a wrong size for
  // any of them would shift what is read after it.
  std::string header = std::string("ply\nformat ") + (big ? "binary_big_endian" : "binary_little_endian") +
                       " 1.0\ncomment mixed types\nelement vertex 4\nproperty double x\nproperty float y\n"
                       "property short z\nproperty uchar red\nelement edge 2\nproperty int a\nproperty int b\n"
                       "element face 1\nproperty list uint8 uint16 vertex_indices\nproperty int flags\nend_header\n";
  // The header text is the initial content of bytes, so the first Put lands right after the
  // newline of end_header.
  Packer p{big, {header.begin(), header.end()}};
  const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // One vertex record is 8 + 4 + 2 + 1 = 15 bytes with no padding, 60 bytes for the four.
  for (const auto& v : xy) p.Put(v[0]).Put(static_cast<float>(v[1])).Put(std::int16_t{0}).Put(std::uint8_t{200});
  // Two edges of two ints, 16 bytes between the last vertex and the face.
  p.Put(std::int32_t{0}).Put(std::int32_t{1}).Put(std::int32_t{1}).Put(std::int32_t{2});
  // The length byte 4, then four 16-bit indices: 9 bytes.
  p.Put(std::uint8_t{4}).Put(std::uint16_t{0}).Put(std::uint16_t{1}).Put(std::uint16_t{2}).Put(std::uint16_t{3});
  // These last 4 bytes belong to the face record, so a file cut anywhere inside them is still
  // incomplete.
  p.Put(std::int32_t{-1});
  return p.bytes;
}

const std::vector<math::Vec3> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// The quad 0 1 2 3 as a fan around its first index.
const std::vector<Face> kQuadFan = {{{0, 1, 2}}, {{0, 2, 3}}};

TEST(ReadPly, BigAndLittleEndianOfMixedTypesReadTheSameSquare) {
  for (const bool big : {true, false}) {
    const test::ReadBack r = test::ReadImage(kPly, MixedBinaryPly(big));
    ASSERT_TRUE(r.result.ok) << big << ": " << r.result.reason;
    // Exact comparison works because 0 and 1 have exact values as double, float and short.
    EXPECT_EQ(r.vertices, kSquare) << big;
    EXPECT_EQ(r.faces, kQuadFan) << big;
  }
}

TEST(ReadPly, AssimpCubesAsciiAndBinaryGiveTheSameThirtySixStoredVertices) {
  const test::ReadBack ascii = test::ReadImage(kPly, test::ObjectDataFile("cube_assimp_ascii.ply"));
  const test::ReadBack binary = test::ReadImage(kPly, test::ObjectDataFile("cube_assimp_binary.ply"));
  // Both reads must succeed before the vectors are compared, as two refused reads could leave both
  // of them empty and equal.
  ASSERT_TRUE(ascii.result.ok) << ascii.result.reason;
  ASSERT_TRUE(binary.result.ok) << binary.result.reason;
  // A vertex is as stored: this writer keeps each triangle's corners apart.
  EXPECT_EQ(ascii.result.counts, (ObjectCounts{36, 12}));
  // Exact equality also requires the ASCII decimals to parse to the very floats that the binary
  // file stores.
  EXPECT_EQ(ascii.vertices, binary.vertices);
  EXPECT_EQ(ascii.faces, binary.faces);
  EXPECT_EQ(ascii.vertices[0], (math::Vec3{-100, -100, 100}));
}

struct Case {
  const char* name;
  std::string text;
  std::vector<Face> faces;  // empty: refused
  const char* reason = "";
};

TEST(ReadPly, AsciiTable) {
  // Ends inside the vertex element, so a row can add further elements before the header closes.
  // The first two lines are 4 + 17 = 21 characters; head.substr(21) drops them to leave the vertex
  // element alone, and must change if they do.
  const std::string head = "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n";
  const std::string square = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
  // Closes the header, so it goes after any extra element and directly before the data.
  const std::string faces = "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
  const Case cases[] = {
      {"a quad", head + faces + square + "4 0 1 2 3\n", kQuadFan},
      {"CRLF, vertex_index, records over lines",
       "ply\r\nformat ascii 1.0\r\nelement vertex 3\r\nproperty int x\r\nproperty int y\r\nproperty int z\r\n"
       "element face 1\r\nproperty list int int vertex_index\r\nend_header\r\n0 0 0 1 0 0\r\n0 1 0 3\r\n0 1 2\r\n",
       {{{0, 1, 2}}}},
      {"an extra element with a list, stepped over",
       head + "element material 2\nproperty list uchar float values\nproperty uchar id\n" + faces + square +
           "3 0.1 0.2 0.3 7\n0 8\n4 0 1 2 3\n",
       kQuadFan},
      {"an element without properties takes no time, whatever its count",
       "ply\nformat ascii 1.0\nelement nothing 4000000000000000000\n" + head.substr(21) + faces + square + "4 0 1 2 3\n",
       kQuadFan},
      {"a face of two indices gives nothing", head + "element face 2\nproperty list uchar int vertex_indices\nend_header\n" +
           square + "2 0 1\n3 0 1 2\n", {{{0, 1, 2}}}},
      {"an index past the vertices", head + faces + square + "3 0 1 4\n", {}, "face 0"},
      {"a negative index", head + faces + square + "3 0 -1 2\n", {}, "face 0"},
      {"a negative list length", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
       "property float z\nelement face 1\nproperty list char int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n-3 0 1 2\n",
       {}, "negative list length"},
      {"fewer numbers than declared", head + faces + square + "4 0 1 2\n", {}, "ends early"},
      {"a word for a number", head + faces + "0 0 0\n1 0 0\n1 x 0\n0 1 0\n3 0 1 2\n", {}, "ends early"},
      {"no face element", head + "end_header\n" + square, {}, "no triangles"},
      {"no end_header", head, {}, "end_header"},
      {"no format", "ply\nelement vertex 0\nend_header\n", {}, "format"},
      {"an unknown type", "ply\nformat ascii 1.0\nelement vertex 1\nproperty real x\nend_header\n", {}, "header line 4"},
      {"a property before an element", "ply\nformat ascii 1.0\nproperty float x\nend_header\n", {}, "header line 3"},
      {"x, y, z of a second vertex element", "ply\nformat ascii 1.0\nelement vertex 400000000\n" + head.substr(21) +
           faces + square + "4 0 1 2 3\n", {}, "x, y and z"},
      {"no z", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nend_header\n0 0\n", {}, "x, y and z"},
  };
  for (const Case& c : cases) {
    test::ExpectFacesOrRefusal(kPly, c.name, c.text, c.faces, c.reason);
  }
}

TEST(ReadPly, CountsPastTheDataAreRefusedBeforeAnythingIsObtained) {
  const std::string head = "ply\nformat binary_little_endian 1.0\n";
  const std::string faces = "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
  // In the first row, 13 bytes hold one vertex of 12 and the one-byte list length of an empty
  // face, leaving nothing for the second vertex. In the overflow row a vertex takes 24 bytes, so
  // 24 times 2^63 - 1 does not fit in 64 bits and a wrapped product could look small enough.
  const struct {
    const char* name;
    std::string text;
  } lies[] = {
      {"one vertex more than the bytes", head + "element vertex 2\nproperty float x\nproperty float y\nproperty float z\n" +
                                             faces + std::string(12 + 1, '\0')},
      {"a billion vertices", head + "element vertex 1000000000\nproperty float x\nproperty float y\nproperty float z\n" +
                                 faces + std::string(64, '\0')},
      {"a count whose size overflows", head + "element vertex 9223372036854775807\nproperty double x\nproperty double y\n"
                                              "property double z\n" + faces},
      {"an ascii file's million faces", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                        "property float z\nelement face 1000000\nproperty list uchar int vertex_indices\n"
                                        "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
  };
  for (const auto& lie : lies) {
    const std::string reason = test::RefusalWithoutMemory(kPly, test::BytesOf(lie.text));
    // All four rows must be refused with the same wording, so a refusal for some other cause, such
    // as data that ends early, does not pass as this check.
    EXPECT_NE(reason.find("more than the"), std::string::npos) << lie.name << ": " << reason;
  }
}

TEST(ReadPly, EveryTruncationOfABigEndianFileIsRefused) {
  const std::vector<std::uint8_t> image = MixedBinaryPly(true);
  // Unlike the OFF cube there is no length from which a prefix is accepted, since the file ends
  // with the last byte of its only face record.
  for (const MeshReadResult& r : test::ReadEveryTruncation(kPly, image)) EXPECT_FALSE(r.ok);
}

}  // namespace
}  // namespace varnel::mesh
