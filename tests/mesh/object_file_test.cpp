// The choice of reader (by content, else by extension) and ReadObjectMesh, the one place where an
// object's arrays are obtained: appends renumbered after the kept object, objects past the
// largest count refused before anything is obtained, and a glTF's buffer files read from beside it.

#include "mesh/object_file.h"

#include <gtest/gtest.h>

#include "mesh/file_bytes.h"
#include "mesh/object_buffer_files.h"
#include "mesh/reader_harness.h"
#include "support/run_program.h"

namespace varnel::mesh {
namespace {


// Follows an object from a file's bytes to a mesh: ObjectKindOf picks the kind from bytes and
// path, ReadObjectBufferFiles loads what a glTF names beside it, and ReadObjectMesh turns bytes,
// kind and buffer views into a mesh or a reason. A mesh read earlier can be passed in for the new
// one to follow, and a largest count then bounds the two together. The sample files have known
// counts, so sums, shifted indices and the refusal's wording are compared exactly.
TEST(ObjectKindOf, ContentFirstThenTheExtensionInEitherCase) {
  const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  // The first row's path says .obj while its bytes are binary STL, so content has to win. The same
  // OBJ text is OBJ under .OBJ or .obj but ASC under a path without an extension: there the path
  // decides, and ASC is what remains.
  const struct {
    const char* name;
    std::vector<std::uint8_t> image;
    const char* path;
    std::uint8_t kind;
  } cases[] = {
      {"binary STL named .obj", test::ObjectDataFile("cube_assimp_binary.stl"), "cube.obj", kObjectKindStl},
      {"ASCII STL named .txt", test::ObjectDataFile("cube_assimp_ascii.stl"), "cube.txt", kObjectKindStl},
      {"upper-case ASCII STL named .txt", test::BytesOf("SOLID CUBE\nFACET NORMAL 0 0 1\n"), "cube.txt", kObjectKindStl},
      {"PLY without an extension", test::ObjectDataFile("cube_assimp_binary.ply"), "cube", kObjectKindPly},
      {"GLB named .bin", test::ObjectDataFile("cube_assimp.glb"), "cube.bin", kObjectKindGltf},
      {"glTF JSON", test::ObjectDataFile("two_placements.gltf"), "x.json", kObjectKindGltf},
      {"COFF", test::ObjectDataFile("cube_colours.off"), "cube.dat", kObjectKindOff},
      {"3DS sample", test::ReadFileBytes(test::SourcePath("samples/cube.3ds")), "cube.bin", kObjectKind3ds},
      {"OBJ by .OBJ", test::BytesOf(obj), "/tmp/UPPER.OBJ", kObjectKindObj},
      {"OBJ by .obj", test::BytesOf(obj), "a.b/shape.obj", kObjectKindObj},
      {"text of no format", test::BytesOf(obj), "shape", kObjectKindAsc},
      {"ASC sample", test::ReadFileBytes(test::SourcePath("samples/tetrahedron.asc")), "t.asc", kObjectKindAsc},
  };
  for (const auto& c : cases) EXPECT_EQ(ObjectKindOf(c.image, c.path), c.kind) << c.name;
}

TEST(ReadObjectMesh, AnAppendFollowsTheKeptObjectAndEveryArrayIsObtained) {
  platform::Memory memory;
  const std::vector<std::uint8_t> off = test::ObjectDataFile("cube_colours.off");
  ObjectMeshRead first = ReadObjectMesh(ObjectSource{off, kObjectKindOff, {}}, memory);
  ASSERT_TRUE(first.mesh) << first.reason;
  const std::vector<std::uint8_t> obj = test::ObjectDataFile("shapes.obj");
  const ObjectMeshRead both = ReadObjectMesh(ObjectSource{obj, kObjectKindObj, {}}, memory, &*first.mesh);
  ASSERT_TRUE(both.mesh) << both.reason;
  EXPECT_EQ(both.mesh->vertex_count, 8u + 7u);
  EXPECT_EQ(both.mesh->face_count, 12u + 3u);
  // The kept object's faces come first and keep their indices; only the appended ones are shifted.
  EXPECT_EQ(both.mesh->faces[0], first.mesh->faces[0]);
  // The file's own 0 1 2 moves up by the 8 kept vertices, and the face sits at index 12, behind
  // the 12 kept faces.
  EXPECT_EQ(both.mesh->faces[12], (Face{{8, 9, 10}}));  // the quad's first triangle after the cube
  EXPECT_EQ(both.mesh->vertices[8 + 5], (math::Vec3{3, 0, 0.5f}));
  // Vertices (8 + 7) and faces (12 + 3) both come to 15, so the arrays must be sized for the
  // joined object, not for the appended part.
  EXPECT_TRUE(both.mesh->vertex_normals.holds(15));
  EXPECT_TRUE(both.mesh->edge_list.holds(3 * 15));
}

TEST(ReadObjectMesh, AnObjectPastTheLargestCountIsRefusedBeforeAnythingIsObtained) {
  platform::Memory memory;
  const std::vector<std::uint8_t> off = test::ObjectDataFile("cube_colours.off");
  ObjectMeshRead cube = ReadObjectMesh(ObjectSource{off, kObjectKindOff, {}}, memory);
  ASSERT_TRUE(cube.mesh);
  // Set only after the cube to keep has been read, since from here on obtaining memory raises. A
  // call that returns normally has therefore obtained nothing.
  memory.FailAfter(0);
  // Alone the 8 vertices and 12 faces fit a largest count of 12, so the arrays are asked for
  // (and the refusing Memory raises); appended to another cube they do not, and nothing is.
  EXPECT_THROW(ReadObjectMesh(ObjectSource{off, kObjectKindOff, {}}, memory, nullptr, 12), platform::MemoryFailure);
  // 8 + 8 = 16 vertices and 12 + 12 = 24 faces both exceed 12, and the refusal arrives as a
  // reason, not an exception. Exactly 12 faces still fit, as the call above shows.
  const ObjectMeshRead appended = ReadObjectMesh(ObjectSource{off, kObjectKindOff, {}}, memory, &*cube.mesh, 12);
  ASSERT_FALSE(appended.mesh);
  EXPECT_EQ(appended.reason, "with the current object it would have 16 vertices and 24 faces, more than the 12 an object can hold");
}

TEST(ReadObjectBufferFiles, AGltfsBufferFileIsReadFromBesideItAndAMissingOneNamed) {
  platform::Memory memory;
  const std::string path = test::SourcePath("tests/data/objects/cube_assimp.gltf");
  const std::vector<std::uint8_t> image = test::ReadFileBytes(path);
  const BufferFilesRead read = ReadObjectBufferFiles(image, kObjectKindGltf, path, memory);
  ASSERT_TRUE(read.ok) << read.reason;
  ASSERT_EQ(read.files.size(), 1u);
  EXPECT_EQ(read.files[0].size, 336u);
  // Spans own no bytes, so the files in read must stay alive until ReadObjectMesh has finished.
  const std::vector<std::span<const std::uint8_t>> views = BufferFileViews(read.files);
  const ObjectMeshRead mesh = ReadObjectMesh(ObjectSource{image, kObjectKindGltf, views}, memory);
  ASSERT_TRUE(mesh.mesh) << mesh.reason;
  EXPECT_EQ(mesh.mesh->face_count, 12u);

  // The same bytes under a folder without the buffer file: only the path differs, so the failure
  // shows that the name is looked up beside the glTF.
  const std::string moved = test::WriteTempBytes("buffer_files/cube.gltf", image);
  const BufferFilesRead missing = ReadObjectBufferFiles(image, kObjectKindGltf, moved, memory);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.reason, "its buffer file cube_assimp.bin cannot be read: No such file or directory");
  // An OBJ has no buffer files to load, so the call succeeds.
  EXPECT_TRUE(ReadObjectBufferFiles(test::ObjectDataFile("shapes.obj"), kObjectKindObj, "shapes.obj", memory).ok);
}

}  // namespace
}  // namespace varnel::mesh
