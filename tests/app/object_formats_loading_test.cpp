// The interchange formats through the shell's one load path: a refused file named in the top band
// with the reader's reason and the object kept; a glTF's buffer files kept with its image, so
// that "file" rebuilds without the disk; what a reader skipped, said in the top band.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/object_loading.h"
#include "app/startup.h"
#include "app/system.h"
#include "app/window_procedure.h"
#include "mesh/file_bytes.h"
#include "support/asc_objects.h"
#include "support/messages.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

// Runs a headless system on one object file, ready to take drops. `h` must stay declared before
// `s`: members are initialised in declaration order, and `s` refers into the system that `h`
// holds.
struct Started {
  test::HeadlessSystem h{800, 600};
  System& s = *h.system;
  explicit Started(const std::string& object) {
    // Start-up may leave messages queued; the constructor drains them so that a test begins with
    // an empty queue.
    StartUp(s, {std::uint16_t{1}, object});
    while (h.platform.PeekMessage()) h.platform.GetMessage();
  }
  // Hands the message straight to the window procedure, past the queue, so the mesh and the notice
  // can be checked as soon as this returns. No Shift is set, so the file replaces the object.
  void Drop(const std::string& path) {
    platform::Message m{platform::MessageKind::Drop};
    m.path = path;
    WindowProcedure(s, m);
  }
};

std::string CopyOfData(const std::string& name, const std::string& folder) {
  return test::WriteTempBytes(folder + "/" + name,
                              test::ReadFileBytes(test::SourcePath("tests/data/objects/" + name)));
}

TEST(ObjectFormatsLoading, ARefusedFileIsNamedWithItsReasonAndTheObjectStays) {
  Started run(test::WriteTempFile("formats_loading/start.asc", test::kTriangleAsc));
  // Only the .gltf is copied, so the buffer file it names is absent from this folder.
  const std::string gltf = CopyOfData("cube_assimp.gltf", "formats_loading/no_buffer");
  // The STL's count bytes 10 27 00 00 are little-endian 0x2710 = 10000, so it needs 80 + 4 + 10000
  // * 50 = 500084 bytes but has 80 + 4 + 50 = 134. The explicit length 4 keeps the zero bytes in
  // the string.
  const struct {
    std::string path;
    const char* notice;
  } cases[] = {
      {test::WriteTempFile("formats_loading/two.obj", "v 0 0 0\nv 1 0 0\nf 1 2\n"),
       "Not loaded, the object stays: two.obj: line 3: a face needs at least three corners"},
      {test::WriteTempFile("formats_loading/lying.stl", std::string(80, ' ') + std::string("\x10\x27\0\0", 4) + std::string(50, '\0')),
       "Not loaded, the object stays: lying.stl: its header declares 10000 triangles, which need 500084 bytes, but it "
       "has 134"},
      {gltf, "Not loaded, the object stays: cube_assimp.gltf: its buffer file cube_assimp.bin cannot be read: No such "
             "file or directory"},
  };
  // One system takes all the drops, so each refusal must also leave the object fit for the next.
  for (const auto& c : cases) {
    run.Drop(c.path);
    EXPECT_EQ(run.s.progress.notice(), c.notice);
    EXPECT_EQ(run.s.mesh.vertex_count, 3u) << c.path;
    EXPECT_EQ(run.s.files.object_file_kind, mesh::kObjectKindAsc) << c.path;
  }
}

TEST(ObjectFormatsLoading, AGltfsBufferFileIsKeptSoTheFileRebuildsWithoutTheDisk) {
  const std::string gltf = CopyOfData("cube_assimp.gltf", "formats_loading/kept");
  const std::string bin = CopyOfData("cube_assimp.bin", "formats_loading/kept");
  Started run(gltf);
  ASSERT_EQ(run.s.mesh.face_count, 12u);
  // Deleted only after the load, so the rebuild below can get the buffer from memory alone.
  std::filesystem::remove(bin);
  BuildCurrentObject(run.s);
  EXPECT_EQ(run.s.mesh.face_count, 12u);
  EXPECT_EQ(run.s.mesh.vertex_count, 8u);
  EXPECT_EQ(run.s.files.object_file_kind, mesh::kObjectKindGltf);
}

TEST(ObjectFormatsLoading, WhatAReaderSkippedIsSaidInTheTopBand) {
  Started run(test::WriteTempFile("formats_loading/start2.asc", test::kTriangleAsc));
  run.Drop(test::SourcePath("tests/data/objects/two_placements.gltf"));
  // The triangle's one face is gone: appending would have given 9.
  EXPECT_EQ(run.s.mesh.face_count, 8u);
  EXPECT_EQ(run.s.progress.notice(), "two_placements.gltf: skipped 2 primitives of points or lines");
}

}  // namespace
}  // namespace varnel::app
