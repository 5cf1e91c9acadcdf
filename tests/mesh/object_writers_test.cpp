// The "save obj." writers: the three files in the working directory, from ScreenVertices, and
// read back whole by this system's readers.

#include "mesh/object_writers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "mesh/asc_reader.h"
#include "mesh/chunk_fixture.h"
#include "mesh/file_bytes.h"
#include "mesh/mesh_arrays.h"
#include "mesh/reader_3ds.h"
#include "support/run_program.h"

namespace varnel::mesh {
namespace {

// Runs the test body with the working directory in a fresh temporary directory.
class InTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old directory has to be read before the switch below, since TearDown returns to it.
    previous_ = std::filesystem::current_path();
    dir_ = test::MakeTempDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::current_path(dir_);
  }
  // Runs even when an ASSERT ends the body early, so the next test does not start in this one's
  // directory.
  void TearDown() override { std::filesystem::current_path(previous_); }
  test::Bytes Contents(const std::string& name) const {
    // An absent file and an empty one both come back as no bytes; Exists tells them apart.
    return test::ReadFileBytes(dir_ + "/" + name);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ + "/" + name); }
  std::filesystem::path previous_;
  std::string dir_;
};

// The cube as last drawn: ScreenVertices in view pixels, Vertices elsewhere (not written).
MeshStore DrawnCube(platform::Memory& memory) {
  MeshStore m;
  m.vertex_count = 8;
  m.face_count = 12;
  AllocateMeshArrays(m, memory, MeshAllocation::Replace);
  for (std::uint32_t i = 0; i < 8; ++i) m.vertices[i] = {-1, -1, -1};
  for (std::uint32_t j = 0; j < 12; ++j) m.faces[j] = test::CubeFaces()[j];
  return m;
}

// Where a frame drew the cube's corners: the points the writers take in place of the vertices.
std::vector<math::Vec3> Drawn() {
  std::vector<math::Vec3> drawn;
  for (const math::Vec3& p : test::CubePoints()) drawn.push_back({400.5f + 100 * p.x, 300.25f - 100 * p.y, -50.0f + 100 * p.z});
  return drawn;
}

using SaveObjectFiles = InTemporaryDirectory;

TEST_F(SaveObjectFiles, WritesAllThreeFilesThatReadBackWhole) {
  platform::Memory memory;
  MeshStore m = DrawnCube(memory);
  m.chunk_ids = memory.ObtainElements<std::uint16_t>(12);
  for (std::uint16_t j = 0; j < 12; ++j) m.chunk_ids[j] = static_cast<std::uint16_t>(1 + j / 6);
  const std::vector<math::Vec3> drawn = Drawn();
  EXPECT_EQ(WriteAscObject(m, drawn, memory), WriteResult::Written);
  EXPECT_EQ(Write3dsObject(m, drawn, memory), WriteResult::Written);
  EXPECT_EQ(WriteChunkFile(m), WriteResult::Written);
  EXPECT_EQ(m.vertex_count, 8u);
  EXPECT_EQ(m.face_count, 12u);

  for (const char* name : {kAscObjectFileName, k3dsObjectFileName}) {
    const test::Bytes file = Contents(name);
    const ObjectScan scan = name == std::string(kAscObjectFileName) ? CountAsc(file) : Count3ds(file);
    ASSERT_EQ(scan.counts, (ObjectCounts{8, 12})) << name;
    std::vector<math::Vec3> vertices(9);
    std::vector<Face> faces(13);
    const ObjectCounts read = name == std::string(kAscObjectFileName) ? ReadAsc(file, vertices, faces)
                                                                        : Read3ds(file, vertices, faces);
    EXPECT_EQ(read, scan.counts) << name;
    EXPECT_EQ(std::vector<math::Vec3>(vertices.begin(), vertices.begin() + 8), drawn) << name;
    EXPECT_EQ(std::vector<Face>(faces.begin(), faces.begin() + 12), test::CubeFaces()) << name;
  }
  EXPECT_EQ(Contents(kChunkFileName), (test::Bytes{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0}));
}

TEST_F(SaveObjectFiles, WithoutChunkIdsAnExistingChunkFileKeepsItsContents) {
  platform::Memory memory;
  const MeshStore m = DrawnCube(memory);
  EXPECT_EQ(WriteChunkFile(m), WriteResult::NothingToWrite);
  EXPECT_FALSE(Exists(kChunkFileName));
  { std::ofstream(dir_ + "/" + kChunkFileName, std::ios::binary) << "old"; }
  EXPECT_EQ(WriteChunkFile(m), WriteResult::NothingToWrite);
  EXPECT_EQ(Contents(kChunkFileName), (test::Bytes{'o', 'l', 'd'}));
}

// A file that cannot be created (a directory of its name here; as root no permission stops a
// write) is reported, not taken as written.
TEST_F(SaveObjectFiles, AFileThatCannotBeWrittenIsReported) {
  platform::Memory memory;
  MeshStore m = DrawnCube(memory);
  m.chunk_ids = memory.ObtainElements<std::uint16_t>(12);
  for (const char* name : {kAscObjectFileName, k3dsObjectFileName, kChunkFileName})
    std::filesystem::create_directory(dir_ + "/" + name);
  EXPECT_EQ(WriteAscObject(m, Drawn(), memory), WriteResult::Failed);
  EXPECT_EQ(Write3dsObject(m, Drawn(), memory), WriteResult::Failed);
  EXPECT_EQ(WriteChunkFile(m), WriteResult::Failed);
}

TEST_F(SaveObjectFiles, MissingMemoryForTheTextRaisesMemoryFailureAndWritesNothing) {
  platform::Memory memory;
  const MeshStore m = DrawnCube(memory);
  memory.FailAfter(0);
  EXPECT_THROW(WriteAscObject(m, Drawn(), memory), platform::MemoryFailure);
  EXPECT_THROW(Write3dsObject(m, Drawn(), memory), platform::MemoryFailure);
  EXPECT_FALSE(Exists(kAscObjectFileName));
  EXPECT_FALSE(Exists(k3dsObjectFileName));
}

}  // namespace
}  // namespace varnel::mesh
