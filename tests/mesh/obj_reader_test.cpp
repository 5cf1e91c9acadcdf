// The OBJ reader: polygons as fans, negative and v/vt/vn indices, groups, continued lines, the
// lines it refuses (by number), and every truncation of a real file.

#include "mesh/obj_reader.h"

#include <gtest/gtest.h>

#include "mesh/reader_harness.h"

namespace varnel::mesh {
namespace {

// Feeds OBJ text to ReadObj through the shared harness and compares the vertices, faces and counts
// that come back. The lambda drops the harness's Memory, which ReadObj does not take, so that the
// harness calls can drive it. Whole files are checked at chosen elements, short texts by a table
// of expected faces or refusals, and cut files by their result at each length. Expected faces
// count from zero, while the OBJ text counts from one.
const test::Reader kObj = [](std::span<const std::uint8_t> image, platform::Memory&, const MeshPlacer& place) {
  return ReadObj(image, place);
};


TEST(ReadObj, ShapesFileGivesFansBackCountedIndicesAndContinuedLines) {
  // shapes.obj: a quad 1 2 3 4 (with v/vt/vn corners) and a triangle -3 -2 -1 after vertices 5..7;
  // vertex 6 is "v 3 0 \" continued by "0.5".
  const test::ReadBack r = test::ReadImage(kObj, test::ObjectDataFile("shapes.obj"));
  ASSERT_TRUE(r.result.ok) << r.result.reason;
  ASSERT_EQ(r.result.counts, (ObjectCounts{7, 3}));
  // The quad fans out from its first corner into 0 1 2 and 0 2 3. With seven vertices read, -3 is
  // 7 - 3 = 4 counted from zero, so the triangle is 4 5 6.
  EXPECT_EQ(r.faces, (std::vector<Face>{{{0, 1, 2}}, {{0, 2, 3}}, {{4, 5, 6}}}));
  EXPECT_EQ(r.vertices[5], (math::Vec3{3, 0, 0.5f}));
  EXPECT_EQ(r.vertices[2], (math::Vec3{1, 1, 0}));
}

TEST(ReadObj, AssimpCubeFileHasItsEightCornersAndTwelveTriangles) {
  const test::ReadBack r = test::ReadImage(kObj, test::ObjectDataFile("cube_assimp.obj"));
  ASSERT_TRUE(r.result.ok) << r.result.reason;
  EXPECT_EQ(r.result.counts, (ObjectCounts{8, 12}));
  EXPECT_EQ(r.vertices[0], (math::Vec3{-100, -100, 100}));
  EXPECT_EQ(r.faces[0], (Face{{0, 1, 2}}));
}

struct Case {
  const char* name;
  std::string text;
  std::vector<Face> faces;  // empty: refused
  const char* reason = "";  // a part of the refusal's reason
};

TEST(ReadObj, LinesAndIndicesTable) {
  const std::string four = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
  // After three vertices, -2 means 3 - 2 = 1 from zero, the same as a plain 2. After two vertices,
  // -3 gives 2 - 3 = -1, before the first, and is refused.
  const Case cases[] = {
      {"pentagon as a fan", "v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\nf 1 2 3 4 5\n",
       {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 4}}}},
      {"forward index to a later vertex", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", {{{0, 1, 2}}}},
      {"mixed signs, CRLF, tabs, a trailing comment", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf\t1 -2 3 # note\r\n",
       {{{0, 1, 2}}}},
      {"v with w and colours reads x y z", "v 0 0 0 1\nv 1 0 0 0.5 0.5 0.5\nv 0 1 0\nf 1/1 2/2 3/3\n", {{{0, 1, 2}}}},
      {"continuation at the very end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 \\\n3", {{{0, 1, 2}}}},
      {"groups and objects share the indices", "o a\nv 0 0 0\nv 1 0 0\ng b\nv 0 1 0\no c\nf 1 2 3\nf 3 2 1\n",
       {{{0, 1, 2}}, {{2, 1, 0}}}},
      {"index 0", four + "f 0 1 2\n", {}, "line 5"},
      {"index past the vertices", four + "f 1 2 5\n", {}, "line 5"},
      {"counting back past the first", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\n", {}, "line 3"},
      {"a face of two corners", four + "f 1 2\n", {}, "at least three corners"},
      {"a vertex of two numbers", "v 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {}, "line 1"},
      {"a corner that is not a number", four + "f 1 x 3\n", {}, "line 5"},
      {"only points and lines", four + "l 1 2\np 3\n", {}, "no triangles"},
      {"empty", "", {}, "no triangles"},
  };
  for (const Case& c : cases) {
    test::ExpectFacesOrRefusal(kObj, c.name, c.text, c.faces, c.reason);
  }
}

TEST(ReadObj, NumbersOutsideTheFloatRangeBecomeFinite) {
  const test::ReadBack r = test::ReadImage(kObj, test::BytesOf("v 1e999 -1e999 nan\nv 1e-999 0 0\nv 0 1 0\nf 1 2 3\n"));
  ASSERT_TRUE(r.result.ok) << r.result.reason;
  // Overflow stops at the largest finite float of its sign, and nan becomes 0.
  EXPECT_EQ(r.vertices[0], (math::Vec3{FLT_MAX, -FLT_MAX, 0}));
  EXPECT_EQ(r.vertices[1], (math::Vec3{0, 0, 0}));
}

TEST(ReadObj, EveryTruncationOfTheShapesFileIsReadOrRefused) {
  const std::vector<std::uint8_t> image = test::ObjectDataFile("shapes.obj");
  const std::string text(image.begin(), image.end());
  // A prefix of n bytes ends before byte n, so the + 1 is what brings the digit 4 into it.
  const std::size_t quad_read = text.find("4/1/1") + 1;  // the quad's fourth corner begins
  const std::vector<MeshReadResult> results = test::ReadEveryTruncation(kObj, image);
  for (std::size_t n = 0; n < results.size(); ++n) {
    // Before the quad's third corner there is no triangle; from its fourth corner on there is.
    if (n < text.find("3/2/1")) {
      EXPECT_FALSE(results[n].ok) << n;
    }
    // Until "o triangle" the quad's two triangles are the only ones, even when the cut falls
    // inside the fourth corner, since its 4 already names the vertex.
    if (n >= quad_read && n < text.find("o triangle")) {
      EXPECT_TRUE(results[n].ok) << n << ": " << results[n].reason;
      EXPECT_EQ(results[n].counts.face_count, 2u) << n;
    }
  }
}

}  // namespace
}  // namespace varnel::mesh
