// The OFF reader: the variants' keywords, counts on the keyword's line, comments and blank
// lines, what follows the positions and indices, the refusals, and every truncation.

#include "mesh/off_reader.h"

#include <gtest/gtest.h>

#include "mesh/reader_harness.h"

namespace varnel::mesh {
namespace {

// Feeds OFF texts to ReadOff through the harness and compares the triangles, or the words of the
// refusal, with what each text should give. The adapter fits ReadOff to test::Reader by leaving
// the Memory argument unused, since ReadOff takes just the image and the placer. The harness owns
// the arrays that the placer hands out and checks the indices of an accepted read, so the tests
// are left to compare values and reasons.
const test::Reader kOff = [](std::span<const std::uint8_t> image, platform::Memory&, const MeshPlacer& place) {
  return ReadOff(image, place);
};


TEST(ReadOff, ColouredCubeFileGivesEightVerticesAndTwelveTriangles) {
  const test::ReadBack r = test::ReadImage(kOff, test::ObjectDataFile("cube_colours.off"));
  // The two ASSERTs end the test on a refusal or a wrong count, because the checks after them
  // index the arrays directly.
  ASSERT_TRUE(r.result.ok) << r.result.reason;
  ASSERT_EQ(r.result.counts, (ObjectCounts{8, 12}));
  EXPECT_EQ(r.vertices[6], (math::Vec3{1, 1, 1}));  // the colour after it is not a coordinate
  // The first quad "4 0 3 2 1" as a fan around vertex 0.
  EXPECT_EQ(r.faces[0], (Face{{0, 3, 2}}));
  EXPECT_EQ(r.faces[1], (Face{{0, 2, 1}}));
}

struct Case {
  const char* name;
  std::string text;
  std::vector<Face> faces;  // empty: refused
  const char* reason = "";
};

TEST(ReadOff, VariantsAndRefusalsTable) {
  // Starts at the counts, so that a row can put a keyword, or the dimension line of nOFF, in front
  // of it.
  const std::string body = "3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
  const Case cases[] = {
      {"OFF", "OFF\n" + body, {{{0, 1, 2}}}},
      {"NOFF with normals", "NOFF\n3 1 0\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n3 0 1 2\n", {{{0, 1, 2}}}},
      {"STCNOFF, counts on the keyword's line", "STCNOFF 3 1 0\n0 0 0 0 0 1 1 1 1 0 0\n1 0 0 0 0 1 1 1 1 1 0\n"
                                                 "0 1 0 0 0 1 1 1 1 0 1\n3 0 1 2 255 0 0\n", {{{0, 1, 2}}}},
      {"comments, blank lines, CRLF, no edge count", "# made by hand\r\nOFF\r\n\r\n# counts\r\n3 1\r\n0 0 0\r\n"
                                                     "# a comment between vertices\r\n1 0 0\r\n0 1 0#x\r\n3 2 1 0\r\n",
       {{{2, 1, 0}}}},
      {"a face of two gives nothing", "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n3 0 1 2\n", {{{0, 1, 2}}}},
      {"an index past the vertices", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", {}, "line 6"},
      {"a vertex of two numbers", "OFF\n3 1 0\n0 0 0\n1 0\n0 1 0\n3 0 1 2\n", {}, "line 4"},
      {"fewer faces than counted", "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", {}, "1 of its 2 faces"},
      {"no counts", "OFF\n", {}, "counts"},
      {"4OFF", "4OFF\n" + body, {}, "dimensions"},
      {"nOFF", "nOFF\n4\n" + body, {}, "dimensions"},
      {"binary", "OFF BINARY\n", {}, "binary"},
      {"no faces", "OFF\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n", {}, "no triangles"},
      {"not OFF", "PFF\n" + body, {}, "OFF keyword"},
  };
  for (const Case& c : cases) {
    test::ExpectFacesOrRefusal(kOff, c.name, c.text, c.faces, c.reason);
  }
}

TEST(ReadOff, CountsPastTheBytesAreRefusedBeforeAnythingIsPlaced) {
  // The first text counts four vertices and one face but has only four record lines, one too few.
  // The last gives 2^63 - 1 twice, so adding the counts in signed 64-bit arithmetic would
  // overflow.
  for (const char* text : {"OFF\n4 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "OFF\n1000000000 1000000000 0\n0 0 0\n",
                           "OFF\n9223372036854775807 9223372036854775807 0\n"}) {
    const std::string reason = test::RefusalWithoutMemory(kOff, test::BytesOf(text));
    EXPECT_FALSE(reason.empty()) << text;
  }
  EXPECT_NE(test::RefusalWithoutMemory(kOff, test::BytesOf("OFF\n1000000000 1 0\n0 0 0\n")).find("remaining bytes"),
            std::string::npos);
}

TEST(ReadOff, EveryTruncationOfTheCubeIsRefusedUntilItsLastFace) {
  const std::vector<std::uint8_t> image = test::ObjectDataFile("cube_colours.off");
  const std::string text(image.begin(), image.end());
  // The search string has 9 characters, so this is the shortest prefix that holds the final index
  // 7.
  const std::size_t last_face_read = text.rfind("4 3 0 4 7") + 9;
  const std::vector<MeshReadResult> results = test::ReadEveryTruncation(kOff, image);
  for (std::size_t n = 0; n < results.size(); ++n) EXPECT_EQ(results[n].ok, n >= last_face_read) << n;
}

}  // namespace
}  // namespace varnel::mesh
