// The embedded tea set against the published files it was generated from: every index and every
// number equal, the counts of the data's README, and the start-up conversion to 0-based indices.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "procedural/bezier_patches.h"
#include "procedural/teaset_data.h"
#include "support/run_program.h"

namespace varnel::procedural {
namespace {

struct PublishedSet {
  std::vector<std::array<std::uint16_t, 16>> patches;
  std::vector<math::Vec3> points;
  bool complete = false;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) out.push_back(field);
  return out;
}

// The published format: a patch count, that many lines of 16 indices, a point count, that many
// x,y,z lines; numbers read as strtof reads them, which is also how the compiler rounds the
// embedded literals.
PublishedSet ReadPublished(const std::string& name) {
  PublishedSet set;
  std::ifstream file(test::SourcePath("tests/data/teaset/" + name));
  std::string line;
  if (!std::getline(file, line)) return set;
  const int patch_count = std::stoi(line);
  for (int p = 0; p < patch_count && std::getline(file, line); ++p) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 16) return set;
    std::array<std::uint16_t, 16> row{};
    for (int s = 0; s < 16; ++s) row[s] = static_cast<std::uint16_t>(std::stoi(f[s]));
    set.patches.push_back(row);
  }
  if (!std::getline(file, line)) return set;
  const int point_count = std::stoi(line);
  for (int i = 0; i < point_count && std::getline(file, line); ++i) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 3) return set;
    set.points.push_back({std::strtof(f[0].c_str(), nullptr), std::strtof(f[1].c_str(), nullptr),
                          std::strtof(f[2].c_str(), nullptr)});
  }
  set.complete = !std::getline(file, line) && static_cast<int>(set.patches.size()) == patch_count &&
                 static_cast<int>(set.points.size()) == point_count;
  return set;
}

template <std::size_t P, std::size_t N>
void ExpectEmbeddedEqual(const char* file_name, const std::array<std::array<std::uint16_t, 16>, P>& patches,
                         const std::array<math::Vec3, N>& points, std::size_t want_patches, std::size_t want_points) {
  const PublishedSet published = ReadPublished(file_name);
  ASSERT_TRUE(published.complete) << file_name;
  EXPECT_EQ(published.patches.size(), want_patches) << file_name;
  EXPECT_EQ(published.points.size(), want_points) << file_name;
  ASSERT_EQ(published.patches.size(), P) << file_name;
  ASSERT_EQ(published.points.size(), N) << file_name;
  for (std::size_t p = 0; p < P; ++p) EXPECT_EQ(patches[p], published.patches[p]) << file_name << " patch " << p + 1;
  for (std::size_t i = 0; i < N; ++i) {
    // Bit for bit: the literal and strtof round the same decimal text the same way.
    EXPECT_EQ(points[i], published.points[i]) << file_name << " point " << i + 1;
  }
}

TEST(TeasetData, EmbeddedTablesEqualThePublishedFiles) {
  // The counts of the data's README: 32 / 306, 26 / 251, 16 / 256.
  ExpectEmbeddedEqual("teapot.txt", teaset::kTeapotPatches, teaset::kTeapotPoints, 32, 306);
  ExpectEmbeddedEqual("teacup.txt", teaset::kTeacupPatches, teaset::kTeacupPoints, 26, 251);
  ExpectEmbeddedEqual("teaspoon.txt", teaset::kTeaspoonPatches, teaset::kTeaspoonPoints, 16, 256);
}

TEST(TeasetData, SpotValuesAsPublished) {
  // First and last lines of the teapot, the collapsed lid apex and a whole number of the spoon.
  EXPECT_EQ(teaset::kTeapotPoints[0], (math::Vec3{1.4f, 0.0f, 2.4f}));
  EXPECT_EQ(teaset::kTeapotPoints[305], (math::Vec3{1.425f, -0.798f, 0.0f}));
  EXPECT_EQ(teaset::kTeapotPatches[20][0], 204);
  EXPECT_EQ(teaset::kTeapotPatches[20][3], 204);
  EXPECT_EQ(teaset::kTeaspoonPoints[204], (math::Vec3{-0.000357143f, -1.0f, 0.0178571f}));
}

TEST(ConvertPatchIndexTables, ZeroBasedIndicesAndPublishedPoints) {
  auto patches = std::make_unique<BezierPatches>();
  ConvertPatchIndexTables(*patches);
  EXPECT_EQ(patches->chosen, 0);
  EXPECT_TRUE(patches->patch_table.empty());
  // Set after set: the teapot's first patch is 0..15, the cup's first index 0 again.
  for (std::uint16_t s = 0; s < 16; ++s) EXPECT_EQ(patches->index_tables[0][s], s);
  EXPECT_EQ(patches->index_tables[32], (PatchIndices{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  for (std::size_t p = 0; p < 32; ++p)
    for (int s = 0; s < 16; ++s) ASSERT_EQ(patches->index_tables[p][s] + 1, teaset::kTeapotPatches[p][s]);
  for (std::size_t p = 0; p < 16; ++p)
    for (int s = 0; s < 16; ++s) ASSERT_EQ(patches->index_tables[58 + p][s] + 1, teaset::kTeaspoonPatches[p][s]);
  EXPECT_EQ(patches->set_points[0], teaset::kTeapotPoints[0]);
  EXPECT_EQ(patches->set_points[306], teaset::kTeacupPoints[0]);
  EXPECT_EQ(patches->set_points[812], teaset::kTeaspoonPoints[255]);
}

TEST(SelectPatchSet, ViewsTheChosenSetOnly) {
  struct Case {
    std::uint8_t state;
    std::size_t patches, points;
  };
  auto patches = std::make_unique<BezierPatches>();
  ConvertPatchIndexTables(*patches);
  for (const Case& c : {Case{1, 32, 306}, Case{2, 26, 251}, Case{3, 16, 256}, Case{0, 0, 0}, Case{4, 0, 0}}) {
    SelectPatchSet(*patches, c.state);
    EXPECT_EQ(patches->patch_table.size(), c.patches) << int(c.state);
    EXPECT_EQ(patches->control_point_count, c.points) << int(c.state);
    for (const PatchIndices& patch : patches->patch_table)
      for (std::uint16_t index : patch) ASSERT_LT(index, c.points);
  }
  SelectPatchSet(*patches, 2);
  EXPECT_EQ(patches->control_points[0], teaset::kTeacupPoints[0]);
}

}  // namespace
}  // namespace varnel::procedural
