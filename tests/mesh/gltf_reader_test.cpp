// The glTF reader: buffers in files, data URIs and the binary chunk; the default scene's node
// transforms and a mesh placed twice; strips and fans; the skipped modes; what it refuses (an
// unknown required extension by name, accessors and views past their data, cycles); lying and
// truncated binary files refused before anything is obtained.

#include "mesh/gltf_reader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mesh/reader_harness.h"

namespace varnel::mesh {
namespace {


// Reads with the buffer files GltfBufferFiles names, from tests/data/objects.
test::ReadBack ReadWithFiles(const std::vector<std::uint8_t>& image) {
  std::string reason;
  // One name comes back per buffer, in buffer order, and it is empty for a buffer that needs no
  // file. The failed expectation does not stop the helper, so the loop below falls back to an
  // empty list instead of dereferencing a missing one.
  const std::optional<std::vector<std::string>> names = GltfBufferFiles(image, reason);
  EXPECT_TRUE(names) << reason;
  std::vector<std::vector<std::uint8_t>> files;
  // An empty name still adds an empty entry, so that files[i] keeps answering for buffer i.
  for (const std::string& name : names ? *names : std::vector<std::string>{})
    files.push_back(name.empty() ? std::vector<std::uint8_t>{} : test::ObjectDataFile(name));
  // The spans own nothing; they point into files, which has to stay alive and unchanged until
  // ReadImage returns.
  std::vector<std::span<const std::uint8_t>> views(files.begin(), files.end());
  return test::ReadImage(
      [&views](std::span<const std::uint8_t> bytes, platform::Memory& memory, const MeshPlacer& place) {
        // Binds the buffer views, which turns the four-argument ReadGltf into the three-argument
        // reader that ReadImage calls.
        return ReadGltf(bytes, views, memory, place);
      },
      image);
}

// For documents that carry all their data themselves, in data URIs or in the binary chunk: the
// list of buffer files is empty.
const test::Reader kGltf = [](std::span<const std::uint8_t> image, platform::Memory& memory, const MeshPlacer& place) {
  return ReadGltf(image, {}, memory, place);
};

// The JSON and the binary form must agree exactly, vertex by vertex and face by face, so the
// position checked at the end holds for both.
TEST(ReadGltf, AssimpCubeWithABufferFileAndTheSameAsBinaryUnderItsRootTransform) {
  const test::ReadBack json = ReadWithFiles(test::ObjectDataFile("cube_assimp.gltf"));
  const test::ReadBack binary = ReadWithFiles(test::ObjectDataFile("cube_assimp.glb"));
  ASSERT_TRUE(json.result.ok) << json.result.reason;
  ASSERT_TRUE(binary.result.ok) << binary.result.reason;
  EXPECT_EQ(json.result.counts, (ObjectCounts{8, 12}));
  EXPECT_EQ(json.vertices, binary.vertices);
  EXPECT_EQ(json.faces, binary.faces);
  // The root node's matrix turns y into -z and z into y: the stored first position
  // (-100, -100, -100) becomes (-100, -100, 100).
  EXPECT_EQ(json.vertices[0], (math::Vec3{-100, -100, 100}));
}

TEST(ReadGltf, TwoPlacementsOfAStripAndAFanWithTheirNodeTransforms) {
  // two_placements.gltf: the square (0,0,0) (1,0,0) (0,1,0) (1,1,0) as a strip 0 1 2 3, a fan
  // 0 1 3 2 and a line; node 0 scales by 2 around its child 1, which moves x by 10; node 2
  // moves y by 5. The line is skipped.
  const test::ReadBack r = ReadWithFiles(test::ObjectDataFile("two_placements.gltf"));
  ASSERT_TRUE(r.result.ok) << r.result.reason;
  // Each primitive gets its own four vertices in each placement: 2 placements * 2 primitives * 4 =
  // 16 vertices, and 2 triangles each make 8 faces.
  ASSERT_EQ(r.result.counts, (ObjectCounts{16, 8}));
  // The file has one line primitive, but it is counted once per placement of its mesh, hence 2.
  EXPECT_EQ(r.result.notice, "skipped 2 primitives of points or lines");
  EXPECT_EQ(r.vertices[1], (math::Vec3{22, 0, 0}));   // 2 * ((1, 0, 0) + (10, 0, 0))
  EXPECT_EQ(r.vertices[7], (math::Vec3{22, 2, 0}));   // the fan's own copy of (1, 1, 0)
  EXPECT_EQ(r.vertices[11], (math::Vec3{1, 6, 0}));   // (1, 1, 0) + (0, 5, 0)
  // The strip's second triangle is 2 1 3, not 1 2 3, which keeps the winding of the first. The fan
  // 0 1 3 2 gives 0 1 3 and 0 3 2, here moved up by the 4 vertices of the strip before it. The
  // second placement repeats the pattern from vertex 8.
  const std::vector<Face> expected = {{{0, 1, 2}},   {{2, 1, 3}},   {{4, 5, 7}},   {{4, 7, 6}},
                                      {{8, 9, 10}},  {{10, 9, 11}}, {{12, 13, 15}}, {{12, 15, 14}}};
  EXPECT_EQ(r.faces, expected);
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Packs up to three bytes into 24 bits, the first one highest; bytes past the end count as
    // zero.
    const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    // With r bytes left, the first r + 1 characters carry data and the rest are padding. The 58
    // bytes of TableBuffer leave 1 after 19 full groups, so their text ends in two padding
    // characters.
    for (int k = 0; k < 4; ++k)
      out.push_back(k <= static_cast<int>(bytes.size() - i) ? kAlphabet[(n >> (18 - 6 * k)) & 63] : '=');
  }
  return out;
}

// The buffer of the table's files: the triangle (0,0,0) (1,0,0) (0,1,0) as floats (36 bytes),
// the indices 0 1 2 as bytes, then as short normalized positions 32767 = 1.0 (18 bytes at 40).
std::vector<std::uint8_t> TableBuffer() {
  // Byte 39 stays zero as a gap, so that the shorts start at an even offset; 40 + 18 gives the 58
  // bytes that the buffers' byteLength states.
  std::vector<std::uint8_t> b(58, 0);
  const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::memcpy(b.data(), p, sizeof p);
  b[36] = 0, b[37] = 1, b[38] = 2;
  const std::int16_t q[9] = {0, 0, 0, 32767, 0, 0, 0, 32767, 0};
  std::memcpy(b.data() + 40, q, sizeof q);
  return b;
}

// The pieces of a glTF document as JSON text. The defaults together make a valid file with one
// triangle, so a case replaces just the piece it is about.
struct Parts {
  std::string version = "2.0";
  std::string required = "[]";
  std::string buffers = R"([{"byteLength":58,"uri":"data:application/octet-stream;base64,)" + Base64(TableBuffer()) + "\"}]";
  std::string views = R"([{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":3},)"
                      R"({"buffer":0,"byteOffset":40,"byteLength":18}])";
  // Accessor i reads bufferView i: float positions, byte indices and normalized short positions.
  // The default mesh uses the first two; the third waits for the quantized case.
  std::string accessors = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
                          R"({"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"},)"
                          R"({"bufferView":2,"componentType":5122,"normalized":true,"count":3,"type":"VEC3"}])";
  std::string meshes = R"([{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}])";
  std::string nodes = R"([{"mesh":0}])";
  // Brings its own leading comma, so that an empty string removes the key altogether and still
  // leaves valid JSON.
  std::string scenes = R"(,"scenes":[{"nodes":[0]}])";
};

// Joins the pieces as they are, without escaping or checking, so a case can put in values that
// contradict each other.
std::string Json(const Parts& p) {
  return R"({"asset":{"version":")" + p.version + R"("},"extensionsRequired":)" + p.required +
         R"(,"buffers":)" + p.buffers + R"(,"bufferViews":)" + p.views + R"(,"accessors":)" + p.accessors +
         R"(,"meshes":)" + p.meshes + R"(,"nodes":)" + p.nodes + p.scenes + "}";
}

// One row of the table. For a refused document the reason is a part of the expected message, not
// the whole of it.
struct Case {
  const char* name;
  Parts parts;
  std::vector<math::Vec3> vertices;  // empty: refused
  std::vector<Face> faces;
  const char* reason = "";
};

// Takes a plain function pointer, so the edits must be lambdas without captures. Each call starts
// from fresh defaults, and no case sees another's edit.
Parts With(void (*edit)(Parts&)) {
  Parts p;
  edit(p);
  return p;
}

TEST(ReadGltf, TransformsExtensionsAndRefusalsTable) {
  const std::vector<math::Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<Face> face = {{{0, 1, 2}}};
  // Matrices are stored by columns, so the last four numbers of the matrix case hold the move: (1,
  // 0, 0) becomes (2 + 1, 2, 3). The mirror has a negative determinant, and its face turns from 0
  // 1 2 to 0 2 1 to keep facing outward. The view past its buffer ends at 30 + 36 = 66 of 58
  // bytes.
  const Case cases[] = {
      {"a data URI, as stored", Parts{}, tri, face},
      {"a matrix", With([](Parts& p) { p.nodes = R"([{"mesh":0,"matrix":[2,0,0,0, 0,2,0,0, 0,0,2,0, 1,2,3,1]}])"; }),
       {{1, 2, 3}, {3, 2, 3}, {1, 4, 3}}, face},
      {"a quarter turn about z", With([](Parts& p) { p.nodes = R"([{"mesh":0,"rotation":[0,0,0.70710678,0.70710678]}])"; }),
       {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, face},
      {"a mirror reverses the winding", With([](Parts& p) { p.nodes = R"([{"mesh":0,"scale":[-1,1,1]}])"; }),
       {{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}, {{{0, 2, 1}}}},
      {"no scenes: every mesh once", With([](Parts& p) { p.scenes = ""; p.nodes = "[]"; }), tri, face},
      {"quantized positions", With([](Parts& p) {
         p.required = R"(["KHR_mesh_quantization"])";
         // Accessor 2 holds the same triangle as shorts; 32767 / 32767 = 1, so the expected
         // vertices are those of the float version.
         p.meshes = R"([{"primitives":[{"attributes":{"POSITION":2},"indices":1}]}])";
       }), tri, face},
      {"Draco", With([](Parts& p) { p.required = R"(["KHR_draco_mesh_compression"])"; }), {}, {},
       "requires the glTF extension KHR_draco_mesh_compression"},
      {"version 1", With([](Parts& p) { p.version = "1.0"; }), {}, {}, "not glTF 2.0"},
      {"an index past the positions", With([](Parts& p) {
         // With the count lowered to 2, the positions are 0 and 1, and the stored index 2 has
         // nothing to point at.
         p.accessors = R"([{"bufferView":0,"componentType":5126,"count":2,"type":"VEC3"},)"
                       R"({"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"}])";
       }), {}, {}, "index past its 2 positions"},
      {"an accessor past its view", With([](Parts& p) {
         // Four positions of 12 bytes need 48, and the view has 36.
         p.accessors = R"([{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"},)"
                       R"({"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"}])";
       }), {}, {}, "accessor 0 reaches past the end of its bufferView"},
      {"a view past its buffer", With([](Parts& p) { p.views = R"([{"buffer":0,"byteOffset":30,"byteLength":36}])"; }),
       {}, {}, "bufferView 0 reaches past the end of its buffer"},
      {"a sparse accessor", With([](Parts& p) {
         // The empty sparse object is enough for the refusal; the rest of the accessor is valid.
         p.accessors = R"([{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","sparse":{}},)"
                       R"({"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"}])";
       }), {}, {}, "sparse"},
      {"a node cycle", With([](Parts& p) { p.nodes = R"([{"mesh":0,"children":[1]},{"children":[0]}])"; }), {}, {},
       "reached twice"},
      {"a byteLength past the data", With([](Parts& p) {
         // Claims one byte more than the 58 that the base64 text decodes to.
         p.buffers = R"([{"byteLength":59,"uri":"data:application/octet-stream;base64,)" + Base64(TableBuffer()) + "\"}]";
       }), {}, {}, "fewer than its byteLength"},
      {"a data URI that is not base64", With([](Parts& p) {
         // Four characters would decode to exactly the 3 bytes claimed, so the length is right and
         // the asterisk, which is outside the base64 alphabet, is the one thing to refuse.
         p.buffers = R"([{"byteLength":3,"uri":"data:application/octet-stream;base64,AA*A"}])";
       }), {}, {}, "not base64"},
      {"only lines", With([](Parts& p) {
         // Mode 1 is lines. Skipping them is no error in a file that also has triangles, but here
         // nothing is left to read.
         p.meshes = R"([{"primitives":[{"attributes":{"POSITION":0},"indices":1,"mode":1}]}])";
       }), {}, {}, "no triangles"},
  };
  for (const Case& c : cases) {
    const test::ReadBack r = test::ReadImage(kGltf, test::BytesOf(Json(c.parts)));
    if (c.vertices.empty()) {
      EXPECT_FALSE(r.result.ok) << c.name;
      EXPECT_NE(r.result.reason.find(c.reason), std::string::npos) << c.name << ": " << r.result.reason;
      continue;
    }
    ASSERT_TRUE(r.result.ok) << c.name << ": " << r.result.reason;
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(r.vertices.size(), c.vertices.size()) << c.name;
    for (std::size_t i = 0; i < c.vertices.size(); ++i) {
      // The tolerance is for the quarter turn, whose quaternion is rounded to eight decimals; the
      // faces are compared exactly.
      EXPECT_NEAR(r.vertices[i].x, c.vertices[i].x, 1e-6) << c.name << " " << i;
      EXPECT_NEAR(r.vertices[i].y, c.vertices[i].y, 1e-6) << c.name << " " << i;
      EXPECT_NEAR(r.vertices[i].z, c.vertices[i].z, 1e-6) << c.name << " " << i;
    }
    EXPECT_EQ(r.faces, c.faces) << c.name;
  }
}

TEST(ReadGltf, BufferFilesNamedAndOtherSchemesRefused) {
  std::string reason;
  Parts p;
  p.buffers = R"([{"byteLength":58,"uri":"parts/tri%20angle.bin"},{"byteLength":1,"uri":"data:x;base64,AA=="}])";
  // The escaped space is decoded in the file name, and the data URI leaves an empty name in its
  // place.
  EXPECT_EQ(GltfBufferFiles(test::BytesOf(Json(p)), reason), (std::vector<std::string>{"parts/tri angle.bin", ""}));
  p.buffers = R"([{"byteLength":58,"uri":"https://example.com/a.bin"}])";
  // One buffer with another scheme refuses the whole list, and the reason quotes its URI.
  EXPECT_EQ(GltfBufferFiles(test::BytesOf(Json(p)), reason), std::nullopt);
  EXPECT_NE(reason.find("https://example.com/a.bin"), std::string::npos) << reason;
}

// The table's document as a binary glTF, its buffer in the binary chunk.
std::vector<std::uint8_t> Glb(std::uint32_t accessor_count) {
  Parts p;
  // A buffer without a uri takes its bytes from the binary chunk.
  p.buffers = R"([{"byteLength":58}])";
  p.accessors = R"([{"bufferView":0,"componentType":5126,"count":)" + std::to_string(accessor_count) +
                R"(,"type":"VEC3"},{"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"}])";
  // Both chunks are padded to a multiple of 4, the JSON with spaces and the binary with zeros. The
  // binary chunk thus holds 60 bytes while byteLength stays 58, a difference the reader has to
  // accept.
  std::string json = Json(p);
  while (json.size() % 4) json.push_back(' ');
  std::vector<std::uint8_t> bin = TableBuffer();
  while (bin.size() % 4) bin.push_back(0);
  std::vector<std::uint8_t> b;
  // Appends a number as four bytes, lowest first, as the binary format requires on every host.
  const auto u32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  // The total counts the 12 bytes of this header, then an 8-byte chunk head before each of the two
  // padded chunks.
  u32(0x46546C67), u32(2), u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  u32(static_cast<std::uint32_t>(json.size())), u32(0x4E4F534A);
  b.insert(b.end(), json.begin(), json.end());
  u32(static_cast<std::uint32_t>(bin.size())), u32(0x004E4942);
  b.insert(b.end(), bin.begin(), bin.end());
  return b;
}

TEST(ReadGltf, BinaryLiesAndTruncationsAreRefusedBeforeAnythingIsObtained) {
  const test::ReadBack whole = test::ReadImage(kGltf, Glb(3));
  ASSERT_TRUE(whole.result.ok) << whole.result.reason;
  EXPECT_EQ(whole.result.counts, (ObjectCounts{3, 1}));
  // A billion positions would take 12,000,000,000 bytes, more than 32 bits can express, against a
  // view of 36.
  EXPECT_NE(test::RefusalWithoutMemory(kGltf, Glb(1000000000)).find("reaches past"), std::string::npos);
  std::vector<std::uint8_t> long_chunk = Glb(3);
  // The chunk length fills bytes 12 to 15, lowest first, so this sets its highest byte.
  long_chunk[15] = 0x7F;  // the JSON chunk's length now reaches past the file
  EXPECT_NE(test::RefusalWithoutMemory(kGltf, long_chunk).find("chunk 0"), std::string::npos);
  const std::vector<std::uint8_t> image = Glb(3);
  // Starts at the empty file and ends one byte short of the whole. Even the loss of a padding byte
  // counts, since the header still states the full length.
  for (std::size_t n = 0; n < image.size(); ++n)
    EXPECT_FALSE(test::RefusalWithoutMemory(kGltf, std::vector<std::uint8_t>(image.begin(), image.begin() + n)).empty()) << n;
}

TEST(ReadGltf, EveryTruncationOfAJsonFileIsRefused) {
  // Only the cut of the final line end leaves the whole JSON text.
  const std::vector<MeshReadResult> results = test::ReadEveryTruncation(kGltf, test::ObjectDataFile("two_placements.gltf"));
  // Entry n is the result for the first n bytes, so the last entry is the file without its final
  // byte.
  for (std::size_t n = 0; n < results.size(); ++n) EXPECT_EQ(results[n].ok, n + 1 == results.size()) << n;
}

}  // namespace
}  // namespace varnel::mesh
