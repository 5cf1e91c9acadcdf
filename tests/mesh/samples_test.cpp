// The bundled samples: each reads whole with its reader, and the program starts on them.

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/file_bytes.h"
#include "mesh/object_file.h"
#include "mesh/object_files.h"
#include "support/run_program.h"

namespace varnel::mesh {
namespace {

// Loads the raw bytes of one bundled file from the source tree; the caller picks the reader for
// them.
std::vector<std::uint8_t> ReadSample(const std::string& name) {
  return test::ReadFileBytes(test::SourcePath("samples/" + name));
}

// The expected counts fit closed triangle meshes: a sphere-like one has 2 * (V - 2) faces, so 1106
// vertices give 2208, and a torus has 2 * V, so 21600 give 43200.
TEST(Samples, EachReadsWholeWithItsReader) {
  const struct {
    const char* name;
    std::uint8_t kind;
    ObjectCounts counts;
  } samples[] = {
      {"cube.3ds", varnel::mesh::kObjectKind3ds, {8, 12}},
      {"torus.3ds", varnel::mesh::kObjectKind3ds, {21600, 43200}},
      {"tetrahedron.asc", varnel::mesh::kObjectKindAsc, {4, 4}},
      {"sphere.asc", varnel::mesh::kObjectKindAsc, {1106, 2208}},
  };
  std::size_t total_bytes = 0;
  for (const auto& s : samples) {
    const std::vector<std::uint8_t> image = ReadSample(s.name);
    total_bytes += image.size();
    ASSERT_EQ(ObjectKindOf(image), s.kind) << s.name;
    const ObjectScan scan = ScanObjectImage(image, s.kind);
    ASSERT_TRUE(scan.usable()) << s.name;
    EXPECT_EQ(scan.counts, s.counts) << s.name;
    // One spare element each, so a reader that reported the room it was given instead of what it
    // read would return counts one too high.
    std::vector<math::Vec3> vertices(s.counts.vertex_count + 1);
    std::vector<Face> faces(s.counts.face_count + 1);
    EXPECT_EQ(ReadObjectImage(image, s.kind, vertices, faces), s.counts) << s.name;
    // Every vertex is used by some face (the refresh would drop an unused one).
    std::vector<bool> used(s.counts.vertex_count);
    for (std::uint32_t j = 0; j < s.counts.face_count; ++j)
      for (int k = 0; k < 3; ++k) used[faces[j][k]] = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << s.name;
  }
  // 3u << 20 is 3145728 bytes, the limit for the four files together.
  EXPECT_LT(total_bytes, 3u << 20);  // small on disk
}

TEST(Samples, TheTorusIsATorus) {
  // Main radius 200, tube radius 70: every vertex is 70 from the main circle.
  const std::vector<std::uint8_t> image = ReadSample("torus.3ds");
  std::vector<math::Vec3> vertices(21600);
  std::vector<Face> faces(43200);
  ASSERT_EQ(ReadObjectImage(image, varnel::mesh::kObjectKind3ds, vertices, faces), (ObjectCounts{21600, 43200}));
  for (const math::Vec3& p : vertices) {
    // Signed distance from the main circle, measured in the z = 0 plane: (270, 0, 0) gives 70,
    // (130, 0, 0) gives -70 and (200, 0, 70) gives 0, and with z each comes to 70.
    const float ring = std::hypot(p.x, p.y) - 200.0f;
    ASSERT_NEAR(std::hypot(ring, p.z), 70.0f, 0.01f);
  }
}

TEST(Samples, TheProgramShowsTheLargeSample) {
  const std::string script = test::WriteTempFile("samples/stats.txt", "frames 1\nstats\nquit\n");
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--size", "800x600", "--seed", "1", "--script", script,
                       test::SourcePath("samples/torus.3ds")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The closing newline makes the number match whole, so 432000 would not pass.
  EXPECT_NE(run.out.find("Faces: 43200\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Vertices: 21600\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace varnel::mesh
