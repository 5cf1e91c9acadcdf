// The ASC reader: the header, the number forms, the face entries, the end words, and what short
// or lying images yield.

#include "mesh/asc_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace varnel::mesh {
namespace {

std::span<const std::uint8_t> View(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Read {
  ObjectScan scan;
  std::vector<math::Vec3> vertices;
  std::vector<Face> faces;
};

// Counts, then reads (from a heap copy of exactly the text's size, so that an overread is a
// sanitizer finding) into arrays one element longer than the counts, for the end words.
Read CountAndRead(const std::string& text) {
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[text.size() + 1]);
  std::memcpy(copy.get(), text.data(), text.size());
  const std::span<const std::uint8_t> view(copy.get(), text.size());
  Read r;
  r.scan = CountAsc(view);
  r.vertices.resize(r.scan.counts.vertex_count + 1);
  r.faces.resize(r.scan.counts.face_count + 1);
  EXPECT_EQ(ReadAsc(view, r.vertices, r.faces), r.scan.counts) << "the two passes disagree";
  r.vertices.pop_back();
  r.faces.pop_back();
  for (const Face& f : r.faces)
    for (int k = 0; k < 3; ++k) EXPECT_LT(f[k], r.vertices.size());
  return r;
}

std::string Vertex(int i, const char* x, const char* y, const char* z) {
  return "Vertex  " + std::to_string(i) + " :  X: " + x + " Y: " + y + " Z: " + z + "\r\n";
}
std::string FaceLine(int j, int a, int b, int c) {
  return "Face " + std::to_string(j) + " :    A: " + std::to_string(a) + "  B:  " + std::to_string(b) +
         " C: " + std::to_string(c) + "  AB:1 BC:1 CA:1  \r\nMaterial:\"r0g0b255a255\"\r\n";
}
std::string Header(std::uint64_t v, std::uint64_t f) {
  return "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\nNamed Object: \"Object01\"\r\nTri-mesh, Vertices:  " +
         std::to_string(v) + "  Faces:  " + std::to_string(f) + "  \r\n";
}
// Three vertices and one face, in the writer's layout.
std::string Triangle(std::uint64_t header_v = 3, std::uint64_t header_f = 1) {
  return Header(header_v, header_f) + "Vertex list: \r\n" + Vertex(0, " 0.0", " 0.0", " 0.0") +
         Vertex(1, " 1.0", " 0.0", " 0.0") + Vertex(2, " 0.0", " 1.0", "-2.5") + "Face list: \r\n" +
         FaceLine(0, 0, 1, 2);
}

TEST(ReadAsc, WritersLayoutOfEightVerticesAndTwelveFaces) {
  std::string text = Header(8, 12) + "Vertex list: \r\n";
  for (int i = 0; i < 8; ++i) text += Vertex(i, (i & 1) ? " 1.0" : " 0.0", (i & 2) ? " 1.0" : " 0.0", (i & 4) ? "-1.0" : " 0.0");
  text += "Face list: \r\n";
  for (int j = 0; j < 12; ++j) text += FaceLine(j, j % 8, (j + 1) % 8, (j + 3) % 8);
  const Read r = CountAndRead(text);
  EXPECT_TRUE(r.scan.usable());
  EXPECT_EQ(r.scan.counts, (ObjectCounts{8, 12}));
  EXPECT_EQ(r.vertices[5], (math::Vec3{1, 0, -1}));
  EXPECT_EQ(r.faces[11], (Face{{3, 4, 6}}));
}

TEST(ReadAsc, NumberForms) {
  struct Case {
    const char* text;
    float value;
    std::size_t length;  // characters that belong to the number
  };
  const Case cases[] = {
      {"-0.5", -0.5f, 4},
      {".25", 0.25f, 3},
      {"3", 3.0f, 1},
      {"1.123456789", 1.1234567f, 11},  // the eighth and ninth fraction digits are read over, unused
      {"1.5e-05", 1.5f, 3},             // no exponent
      {"760.25 Y", 760.25f, 6},
      {"-.125", -0.125f, 5},
      {"12.", 12.0f, 3},
      {"-", -0.0f, 1},
      {"1000000000000000000000000000000000000000000000000000000000000", FLT_MAX, 61},  // beyond float: the largest
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    std::size_t end = 0;
    const float value = ReadAscReal(View(text), 0, &end);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    EXPECT_EQ(end, c.length) << c.text;
  }
  // After an 'X', the reader skips to the first '.', '-' or digit: "X: (.25" is 0.25.
  const Read r = CountAndRead("Vertices: 1 Faces: 1\nVert\nVert X: (.25 Y: y=-0.5 Z:3\nFace\nFace 0 A:0 B:0 C:0\n");
  ASSERT_EQ(r.scan.counts, (ObjectCounts{1, 1}));
  EXPECT_EQ(r.vertices[0], (math::Vec3{0.25f, -0.5f, 3.0f}));
}

TEST(ReadAsc, FaceEntryGivesItsThreeIndices) {
  std::string text = Header(13, 2) + "Vertex list: \r\n";
  for (int i = 0; i < 13; ++i) text += Vertex(i, " 0.0", " 0.0", " 0.0");
  text += "Face list: \r\n" + FaceLine(0, 10, 11, 12) + "Face 1: A:7 B:8 C:9 AB:1 BC:1 CA:1\r\n";
  const Read r = CountAndRead(text);
  EXPECT_EQ(r.faces, (std::vector<Face>{Face{{10, 11, 12}}, Face{{7, 8, 9}}}));
}

// Face lines in every layout an exporter or an editor gives them: CRLF or LF line ends, with or
// without the edge flags after C, with or without trailing spaces. Every face is kept; a face
// line that ends right after its C index and one line-feed once lost every other face, the
// search for the next "Face" starting one byte into it.
TEST(ReadAsc, EveryFaceLineLayoutKeepsEveryFace) {
  const std::vector<Face> expected = {Face{{0, 1, 2}}, Face{{3, 2, 1}}, Face{{10, 11, 12}}, Face{{12, 0, 9}}};
  for (const char* end : {"\r\n", "\n"}) {
    for (const char* flags : {"", " AB:1 BC:1 CA:1"}) {
      for (const char* trailing : {"", "  "}) {
        std::string text = std::string("Tri-mesh, Vertices: 13 Faces: 4") + end + "Vertex list:" + end;
        for (int i = 0; i < 13; ++i) text += "Vertex " + std::to_string(i) + ": X:0 Y:0 Z:0" + end;
        text += std::string("Face list:") + end;
        for (std::size_t j = 0; j < expected.size(); ++j) {
          const Face& f = expected[j];
          text += "Face " + std::to_string(j) + ": A:" + std::to_string(f[0]) + " B:" + std::to_string(f[1]) +
                  " C:" + std::to_string(f[2]) + flags + trailing + end;
        }
        const Read r = CountAndRead(text);
        const std::string name = std::string(end[0] == '\r' ? "CRLF" : "LF") + (*flags ? ", flags" : ", no flags") +
                                 (*trailing ? ", trailing spaces" : "");
        EXPECT_EQ(r.scan.counts, (ObjectCounts{13, 4})) << name;
        EXPECT_EQ(r.faces, expected) << name;
        // The same lines as the last thing in the file, without a final line end.
        const Read cut = CountAndRead(text.substr(0, text.size() - std::strlen(end) - std::strlen(trailing)));
        EXPECT_EQ(cut.faces, expected) << name << ", no final line end";
      }
    }
  }
}

TEST(ReadAsc, AllOnesWordsFollowTheLastVertexAndTheLastFace) {
  const std::string triangle = Triangle();
  const std::string no_face_list = triangle.substr(0, triangle.find("Face list"));
  const struct {
    const char* name;
    std::string text;
    ObjectCounts counts;
  } cases[] = {
      {"whole", triangle, {3, 1}},
      {"no face list", no_face_list, {3, 0}},
      {"header only", Header(3, 1), {0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<math::Vec3> vertices(4, math::Vec3{7, 7, 7});
    std::vector<Face> faces(2, Face{{7, 7, 7}});
    ASSERT_EQ(ReadAsc(View(c.text), vertices, faces), c.counts) << c.name;
    std::uint32_t after_vertices;
    std::memcpy(&after_vertices, &vertices[c.counts.vertex_count], 4);
    EXPECT_EQ(after_vertices, 0xFFFFFFFFu) << c.name;
    EXPECT_EQ(faces[c.counts.face_count][0], 0xFFFFFFFFu) << c.name;
  }
}

// Short or lying images: the complete entries before the image ends, faces that index only
// vertices that were read, and never more than the entries really there.
TEST(ReadAsc, ShortAndLyingImages) {
  const std::string list_and_vertices = "Vertex list: \r\n" + Vertex(0, " 0.0", " 0.0", " 0.0") +
                                        Vertex(1, " 1.0", " 0.0", " 0.0") + Vertex(2, " 0.0", " 1.0", " 0.0");
  struct Case {
    const char* name;
    std::string text;
    bool is_object;
    ObjectCounts counts;
  };
  const Case cases[] = {
      {"intact", Triangle(), true, {3, 1}},
      {"empty", "", false, {}},
      {"random bytes", std::string("\x13\xF0\x07 Vert\x00\xFF Face 9", 18), false, {}},
      {"Vertices without a count", "Tri-mesh, Vertices: many  Faces: few", false, {}},
      {"no Face after the vertex count", "Tri-mesh, Vertices: 3 Vertex list:", false, {}},
      {"Face without a count", "Tri-mesh, Vertices: 3 Faces: none", false, {}},
      {"header only", Header(3, 1), true, {0, 0}},
      {"a billion vertices claimed", Triangle(999999999, 1), true, {3, 1}},
      {"more faces claimed", Triangle(3, 400000000), true, {3, 1}},
      {"fewer vertices claimed: the face indexing vertex 2 is dropped", Triangle(2, 1), true, {2, 0}},
      {"no face list", Header(3, 1) + list_and_vertices, true, {3, 0}},
      {"vertex entry cut before its Z", Header(3, 1) + "Vertex list: \r\n" + Vertex(0, " 0.0", " 0.0", " 0.0") +
                                            Vertex(1, " 1.0", " 0.0", " 0.0") + "Vertex  2 :  X:  0.0 Y:  1.0 Z",
       true, {2, 0}},
      {"face entry cut before its third index", Header(3, 2) + list_and_vertices + "Face list: \r\n" +
                                                    FaceLine(0, 0, 1, 2) + "Face 1 :    A: 0  B:  1 C:",
       true, {3, 1}},
      {"face index out of range", Header(3, 2) + list_and_vertices + "Face list: \r\n" + FaceLine(0, 0, 1, 3) +
                                      FaceLine(1, 2, 1, 0),
       true, {3, 1}},
      {"ten-digit index", Header(3, 1) + list_and_vertices + "Face list: \r\nFace 0: A:4294967296 B:1 C:2\r\n",
       true, {3, 0}},
  };
  for (const Case& c : cases) {
    const Read r = CountAndRead(c.text);
    EXPECT_EQ(r.scan.is_object, c.is_object) << c.name;
    EXPECT_EQ(r.scan.counts, c.counts) << c.name;
  }
}

TEST(ReadAsc, EveryTruncationKeepsTheCompleteEntries) {
  const std::string full = Triangle();
  ObjectCounts previous;
  for (std::size_t cut = 0; cut <= full.size(); ++cut) {
    const Read r = CountAndRead(full.substr(0, cut));
    // Entries only ever complete as the image grows, and never beyond the file's own.
    EXPECT_GE(r.scan.counts.vertex_count, previous.vertex_count) << cut;
    EXPECT_GE(r.scan.counts.face_count, previous.face_count) << cut;
    EXPECT_LE(r.scan.counts.vertex_count, 3u) << cut;
    EXPECT_LE(r.scan.counts.face_count, 1u) << cut;
    previous = r.scan.counts;
  }
  EXPECT_EQ(previous, (ObjectCounts{3, 1}));
  // The last vertex is complete once its Z number's first digit is there.
  const std::size_t last_z = full.find("-2.5");
  EXPECT_EQ(CountAndRead(full.substr(0, last_z)).scan.counts.vertex_count, 2u);
  EXPECT_EQ(CountAndRead(full.substr(0, last_z + 2)).scan.counts.vertex_count, 3u);
}

}  // namespace
}  // namespace varnel::mesh
