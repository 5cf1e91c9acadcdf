// The program end to end on the interchange formats: started on a file of each, and given files
// by a script's drops (replacing, and appending with Shift), through the one load path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/file_bytes.h"
#include "support/run_program.h"

namespace varnel::app {
namespace {

std::string ObjectData(const std::string& name) { return test::SourcePath("tests/data/objects/" + name); }

// The "Faces:" and "Vertices:" lines of the statistics block the script printed last.
std::string CountsOf(const std::string& out) {
  const std::size_t faces = out.rfind("Faces: ");
  const std::size_t vertices = out.rfind("Vertices: ");
  if (faces == std::string::npos || vertices == std::string::npos) return "no statistics in: " + out;
  return out.substr(faces, out.find('\n', faces) - faces) + ", " + out.substr(vertices, out.find('\n', vertices) - vertices);
}

TEST(ObjectFormatsProgram, StartsOnAFileOfEachFormat) {
  const std::string script = test::WriteTempFile("object_formats/stats.txt", "stats\n");
  const struct {
    const char* file;
    const char* counts;
  } cases[] = {
      {"shapes.obj", "Faces: 3, Vertices: 7"},
      {"cube_assimp_ascii.stl", "Faces: 12, Vertices: 8"},  // welded at load
      {"cube_assimp_binary.stl", "Faces: 12, Vertices: 8"},
      {"cube_assimp_binary.ply", "Faces: 12, Vertices: 36"},  // vertices as stored
      {"cube_colours.off", "Faces: 12, Vertices: 8"},
      {"cube_assimp.gltf", "Faces: 12, Vertices: 8"},  // its buffer in a file beside it
      {"cube_assimp.glb", "Faces: 12, Vertices: 8"},
      {"two_placements.gltf", "Faces: 8, Vertices: 16"},
  };
  for (const auto& c : cases) {
    const test::ProgramRun run = test::RunVarnel({"--headless", "--seed", "1", "--script", script, ObjectData(c.file)});
    EXPECT_EQ(run.exit_code, 0) << c.file << ": " << run.err;
    EXPECT_EQ(CountsOf(run.out), c.counts) << c.file;
  }
}

TEST(ObjectFormatsProgram, AFileOfAFormatThatRefusesItEndsTheStartWithItsReason) {
  const std::string lying = test::WriteTempFile("object_formats/lying.ply",
                                                "ply\nformat binary_little_endian 1.0\nelement vertex 1000000\n"
                                                "property float x\nproperty float y\nproperty float z\nelement face 1\n"
                                                "property list uchar int vertex_indices\nend_header\n");
  const std::string draco = test::WriteTempFile(
      "object_formats/draco.gltf", R"({"asset":{"version":"2.0"},"extensionsRequired":["KHR_draco_mesh_compression"]})");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {lying, "element \"vertex\" declares 1000000 records, more than the 0 bytes after the header can hold"},
      {draco, "it requires the glTF extension KHR_draco_mesh_compression, which Varnel does not read"},
  };
  for (const auto& c : cases) {
    const test::ProgramRun run = test::RunVarnel({"--headless", c.path});
    EXPECT_EQ(run.exit_code, 1) << c.path;
    EXPECT_NE(run.err.find("varnel: Not an 3d object file or read error.\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot read the object file " + c.path + ": " + c.reason), std::string::npos) << run.err;
  }
}

TEST(ObjectFormatsProgram, DroppedFilesReplaceAndAppend) {
  // The sample cube (8 vertices, 12 faces); a dropped PLY replaces it; an STL dropped with Shift
  // is appended; an OFF named in capitals replaces both; a glTF dropped with Shift is appended.
  const std::string off = test::WriteTempBytes("object_formats/CUBE.OFF", test::ReadFileBytes(ObjectData("cube_colours.off")));
  const std::string script = test::WriteTempFile(
      "object_formats/drops.txt", "drop " + ObjectData("cube_assimp_binary.ply") + "\nstats\n" +
                                      "drop shift " + ObjectData("cube_assimp_binary.stl") + "\nstats\n" +
                                      "drop " + off + "\nstats\n" +
                                      "drop shift " + ObjectData("two_placements.gltf") + "\nstats\n");
  const test::ProgramRun run =
      test::RunVarnel({"--headless", "--seed", "1", "--script", script, test::SourcePath("samples/cube.3ds")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> counts;
  for (std::size_t at = run.out.find("Faces: "); at != std::string::npos; at = run.out.find("Faces: ", at + 1))
    counts.push_back(CountsOf(run.out.substr(0, run.out.find('\n', run.out.find("Vertices: ", at)) + 1)));
  EXPECT_EQ(counts, (std::vector<std::string>{"Faces: 12, Vertices: 36", "Faces: 24, Vertices: 44",
                                              "Faces: 12, Vertices: 8", "Faces: 20, Vertices: 24"}));
}

}  // namespace
}  // namespace varnel::app
