// The ASC writer: the lines byte for byte, the coordinate format, and a block that always holds
// the text.

#include "mesh/asc_writer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "mesh/asc_reader.h"
#include "mesh/chunk_fixture.h"

namespace varnel::mesh {
namespace {

std::string Text(const std::vector<math::Vec3>& points, const std::vector<Face>& faces) {
  platform::Memory memory;
  const platform::FileImage image = AscObjectText(points, faces, memory);
  EXPECT_EQ(image.bytes.bytes(), image.size) << "the block is exactly the text";
  return std::string(reinterpret_cast<const char*>(image.bytes.data()), image.size);
}

TEST(AscObjectText, TheWholeTextOfOneTriangle) {
  const std::string text = Text({{760.25f, 504.0f, -12.5f}, {0.5f, 3.0f, 0.0f}, {-1.5f, 0.0f, 1.0f}},
                                {Face{{0, 1, 2}}});
  EXPECT_EQ(text,
            "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n"
            "Named Object: \"Object01\"\r\n"
            "Tri-mesh, Vertices:  3  Faces:  1  \r\n"
            "Vertex list: \r\n"
            "Vertex  0 :  X:  760.25 Y:  504.0 Z: -12.5\r\n"
            "Vertex  1 :  X:  0.5 Y:  3.0 Z:  0.0\r\n"
            "Vertex  2 :  X: -1.5 Y:  0.0 Z:  1.0\r\n"
            "Face list: \r\n"
            "Face 0 :    A: 0  B:  1 C: 2  AB:1 BC:1 CA:1  \r\n"
            "Material:\"r0g0b255a255\"\r\n");
}

TEST(AscObjectText, CoordinateFormat) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {3.0f, "3.0"},
      {0.5f, "0.5"},
      {760.25f, "760.25"},
      {-1.5f, "-1.5"},
      {0.0f, "0.0"},
      {-0.0f, "0.0"},                 // not below 0: no sign
      {0.1f, "0.100000"},             // 0.100000001...: six digits, truncated
      {2.0f / 3.0f, "0.666666"},      // truncated, not rounded
      {1.5e-5f, "0.000014"},          // the float is 1.49999996e-05: truncated
      {1e-7f, "0.000000"},            // six zeros: the fraction never became exactly 0
      {-1e-7f, "-0.000000"},
      {16777216.0f, "16777216.0"},
      {123456.789f, "123456.789062"},  // the float is 123456.7890625
      {FLT_MAX, "340282346638528859811704183484516925440.0"},
      {-inf, "-340282346638528859811704183484516925440.0"},
      {std::nanf(""), "0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(AscCoordinateText(c.value), c.text) << c.value;
}

// The format's own definition, step by step in extended precision, for finite floats.
std::string ReferenceText(float value) {
  std::string text = value < 0 ? "-" : "";
  long double magnitude = std::fabs(static_cast<long double>(value));
  const long double whole = std::truncl(magnitude);
  std::string digits;
  for (long double w = whole; w >= 1; w = std::truncl(w / 10)) digits.insert(digits.begin(), char('0' + int(std::fmod(w, 10.0L))));
  text += (digits.empty() ? "0" : digits) + ".";
  long double fraction = magnitude - whole;
  for (int k = 0; k < 6; ++k) {
    fraction *= 10;
    const long double digit = std::truncl(fraction);
    text += char('0' + int(digit));
    fraction -= digit;
    if (fraction == 0) break;
  }
  return text;
}

TEST(AscObjectText, CoordinatesMatchTheExtendedPrecisionDefinition) {
  // Floats of every magnitude below 2^60 (where the reference's decimal division is exact): random
  // bit patterns, and the neighbours of values with short decimal forms.
  std::uint32_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    float value;
    std::uint32_t bits = state;
    std::memcpy(&value, &bits, 4);
    if (!std::isfinite(value) || std::fabs(value) >= 1e18f) continue;
    ASSERT_EQ(AscCoordinateText(value), ReferenceText(value)) << bits;
  }
  for (float base : {0.1f, 0.5f, 1.0f, 2.5f, 760.25f, 1e-6f, 123456.0f}) {
    float v = base;
    for (int k = 0; k < 50; ++k, v = std::nextafter(v, 1e30f)) ASSERT_EQ(AscCoordinateText(v), ReferenceText(v)) << v;
  }
}

TEST(AscObjectText, LongNumbersNeverOverrunAndTheTextHasNoZeroBytes) {
  // The longest coordinates, many-digit indices: the measured block holds them all.
  std::vector<math::Vec3> points(1000, math::Vec3{-FLT_MAX, FLT_MAX, -1e-7f});
  std::vector<Face> faces(1000, Face{{999, 998, 997}});
  faces[0] = Face{{0xFFFFFFFFu, 0, 1}};  // a deleted face keeps its number
  const std::string text = Text(points, faces);
  EXPECT_EQ(text.find('\0'), std::string::npos);
  EXPECT_NE(text.find("Vertex  999 :  X: -340282346638528859811704183484516925440.0 Y:  3402823466385288598117"
                      "04183484516925440.0 Z: -0.000000\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("Face 0 :    A: 4294967295  B:  0 C: 1  AB:1"), std::string::npos);
}

TEST(AscObjectText, ReadsBackWhole) {
  // Coordinates with at most 6 decimals read back exactly: the cube, shifted and scaled.
  std::vector<math::Vec3> points = test::CubePoints();
  for (math::Vec3& p : points) p = {p.x * 640.5f - 12.25f, p.y * -3.0f, p.z * 0.125f + 1000.0f};
  const std::vector<Face> faces = test::CubeFaces();
  const std::string text = Text(points, faces);
  const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const ObjectScan scan = CountAsc(view);
  ASSERT_EQ(scan.counts, (ObjectCounts{8, 12}));
  std::vector<math::Vec3> vertices(9);
  std::vector<Face> read_faces(13);
  ASSERT_EQ(ReadAsc(view, vertices, read_faces), scan.counts);
  vertices.pop_back();
  read_faces.pop_back();
  EXPECT_EQ(vertices, points);
  EXPECT_EQ(read_faces, faces);
}

TEST(AscObjectText, ReadsBackWholeAbove65535Vertices) {
  // A strip of 70000 points (i, i + 1, i + 2); coordinates in quarters read back exactly.
  std::vector<math::Vec3> points(70000);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {i * 0.25f, -float(i % 1000), 0.5f * (i % 3)};
  std::vector<Face> faces;
  for (std::uint32_t i = 0; i + 2 < points.size(); ++i) faces.push_back(Face{{i, i + 1, i + 2}});
  const std::string text = Text(points, faces);
  const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::vector<math::Vec3> vertices(points.size() + 1);
  std::vector<Face> read_faces(faces.size() + 1);
  ASSERT_EQ(ReadAsc(view, vertices, read_faces), (ObjectCounts{70000, 69998}));
  vertices.pop_back();
  read_faces.pop_back();
  EXPECT_EQ(vertices, points);
  EXPECT_EQ(read_faces, faces);
}

}  // namespace
}  // namespace varnel::mesh
