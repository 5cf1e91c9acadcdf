// Saving by extension: the bytes each writer lays out, the points brought back into the file's
// units, the files read back by this system's readers, and the failures that leave no file.

#include "mesh/object_export.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "mesh/chunk_fixture.h"
#include "mesh/file_bytes.h"
#include "mesh/object_file.h"
#include "support/run_program.h"

namespace varnel::mesh {
namespace {

using test::Bytes;

// A store holding the points as its vertices (fitted units equal file units) and the faces.
MeshStore StoreOf(platform::Memory& memory, const std::vector<math::Vec3>& points, const std::vector<Face>& faces) {
  MeshStore m;
  m.vertex_count = static_cast<std::uint32_t>(points.size());
  m.face_count = static_cast<std::uint32_t>(faces.size());
  m.vertices = memory.ObtainElements<math::Vec3>(points.size(), 40);
  m.faces = memory.ObtainElements<Face>(faces.size());
  for (std::size_t i = 0; i < points.size(); ++i) m.vertices[i] = points[i];
  for (std::size_t j = 0; j < faces.size(); ++j) m.faces[j] = faces[j];
  return m;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveFormatOf, TheLastComponentsExtensionInEitherCase) {
  const std::vector<std::pair<const char*, std::optional<SaveFormat>>> cases = {
      {"a.obj", SaveFormat::Obj},     {"dir/B.PLY", SaveFormat::Ply}, {"x.tar.Stl", SaveFormat::Stl},
      {"o.asc", SaveFormat::Asc},     {"o.3DS", SaveFormat::ThreeDs}, {"a.obj.bak", std::nullopt},
      {"folder.obj/a", std::nullopt}, {".obj", std::nullopt},          {"a.", std::nullopt},
      {"noextension", std::nullopt},  {"a.gltf", std::nullopt},
  };
  for (const auto& [path, format] : cases) EXPECT_EQ(SaveFormatOf(path), format) << path;
}

//   2
//   |\      a triangle with its normal along +z, and a face without area (its normal zero)
//   0--1
const std::vector<math::Vec3> kTriangle = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0.5f}};
const std::vector<Face> kFaces = {Face{{0, 1, 2}}, Face{{0, 1, 1}}};

TEST(SavedObjectImage, EachWriterLaysOutItsFormat) {
  Bytes ply = Text("ply\nformat binary_little_endian 1.0\ncomment Varnel\nelement vertex 3\nproperty float x\n"
                   "property float y\nproperty float z\nelement face 2\nproperty list uchar int vertex_indices\n"
                   "end_header\n");
  for (const math::Vec3& p : kTriangle)
    for (float c : {p.x, p.y, p.z}) test::PutF32(ply, c);
  for (const Face& f : kFaces) {
    ply.push_back(3);
    for (int k = 0; k < 3; ++k) test::PutU32(ply, f[k]);
  }
  Bytes stl = Text("Varnel binary STL");
  stl.resize(80, 0);
  test::PutU32(stl, 2);
  // (2, 0, 0) x (0, 3, 0.5) = (0, -1, 6): the unit normal is that over its length sqrt(37).
  const float len = std::sqrt(37.0f);
  const std::vector<std::vector<float>> stl_faces = {{0, -1 / len, 6 / len, 0, 0, 0, 2, 0, 0, 0, 3, 0.5f},
                                                     {0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0}};
  for (const auto& floats : stl_faces) {
    for (float c : floats) test::PutF32(stl, c);
    test::PutU16(stl, 0);
  }
  const std::vector<std::pair<SaveFormat, Bytes>> cases = {
      {SaveFormat::Obj, Text("# Varnel\nv 0 0 0\nv 2 0 0\nv 0 3 0.5\nf 1 2 3\nf 1 2 2\n")},
      {SaveFormat::Ply, ply},
      {SaveFormat::Stl, stl},
  };
  platform::Memory memory;
  for (const auto& [format, expected] : cases) {
    const platform::FileImage image = SavedObjectImage(format, kTriangle, kFaces, memory);
    const Bytes got(image.view().begin(), image.view().end());
    ASSERT_EQ(got.size(), expected.size()) << static_cast<int>(format);
    for (std::size_t i = 0; i < got.size(); ++i) {
      // The normal's float division may round either way in its last bit; everything else is exact.
      if (format == SaveFormat::Stl && i >= 84 && i < 96) continue;
      ASSERT_EQ(got[i], expected[i]) << static_cast<int>(format) << " byte " << i;
    }
    if (format == SaveFormat::Stl) {
      float n[3];
      std::memcpy(n, got.data() + 84, 12);
      EXPECT_EQ(n[0], 0.0f);
      EXPECT_NEAR(n[1], -1 / len, 1e-7);
      EXPECT_NEAR(n[2], 6 / len, 1e-7);
    }
  }
}

TEST(SavedObjectImage, FacesOutsideThePointsAreLeftOut) {
  platform::Memory memory;
  const std::vector<Face> faces = {Face{{0, 1, 2}}, Face{{0, 3, 1}}};
  const platform::FileImage image = SavedObjectImage(SaveFormat::Obj, kTriangle, faces, memory);
  const std::string text(image.view().begin(), image.view().end());
  EXPECT_EQ(text, "# Varnel\nv 0 0 0\nv 2 0 0\nv 0 3 0.5\nf 1 2 3\n");
}

TEST(FileUnitPoints, UndoTheFitAndTheViewStepsAndKeepEveryValueFinite) {
  // File points of a box 400 wide far from the origin, fitted, then turned a quarter about z and
  // scaled as "Submit obj" does; the saved points must be the file's again.
  const std::vector<math::Vec3> file = {{1000, 2000, -300}, {1400, 2000, -300}, {1000, 2100, -250}, {1200, 2050, -260}};
  FileUnits units;
  units.ComposeFit({1200, 2050, -275}, 1.0 / 200);
  units.ComposeTransform(math::Mat3{{0, 3, 0, -3, 0, 0, 0, 0, 3}}, 3, {7, -2, 0.5f});
  platform::Memory memory;
  std::vector<math::Vec3> fitted;
  for (const math::Vec3& p : file) {
    const double x = p.x * units.linear[0] + p.y * units.linear[3] + p.z * units.linear[6] + units.offset[0];
    const double y = p.x * units.linear[1] + p.y * units.linear[4] + p.z * units.linear[7] + units.offset[1];
    const double z = p.x * units.linear[2] + p.y * units.linear[5] + p.z * units.linear[8] + units.offset[2];
    fitted.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  }
  fitted.push_back({NAN, INFINITY, -INFINITY});
  MeshStore m = StoreOf(memory, fitted, {});
  m.file_units = units;
  const platform::Block<math::Vec3> points = FileUnitPoints(m, memory);
  ASSERT_EQ(points.capacity(), fitted.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    EXPECT_NEAR(points[i].x, file[i].x, 1e-3) << i;
    EXPECT_NEAR(points[i].y, file[i].y, 1e-3) << i;
    EXPECT_NEAR(points[i].z, file[i].z, 1e-3) << i;
  }
  // The last vertex is not finite in either space: written as the ASC writer writes such values.
  m.file_units = FileUnits{};
  const platform::Block<math::Vec3> plain = FileUnitPoints(m, memory);
  EXPECT_EQ(plain[4], (math::Vec3{0, FLT_MAX, -FLT_MAX}));
}

// Every saved format read back by this system's own readers: the triangles' corners are the
// object's in its file's units (the very floats, except ASC's six fraction digits), face by face
// in order; the formats that keep shared vertices keep the vertices and faces as they were.
TEST(SaveObject, FilesReadBackAsTheObjectInItsFileUnits) {
  const std::vector<math::Vec3> file = {{-150, 20, 3}, {250, 20, 3}, {50, 320.5f, 3}, {50, 120, 203.25f}};
  const std::vector<Face> faces = {Face{{0, 2, 1}}, Face{{0, 1, 3}}, Face{{1, 2, 3}}, Face{{2, 0, 3}}};
  FileUnits units;
  units.ComposeFit({50, 170, 103}, 1.0 / 200);
  platform::Memory memory;
  std::vector<math::Vec3> fitted;
  for (const math::Vec3& p : file)
    fitted.push_back({static_cast<float>((p.x - 50) / 200.0), static_cast<float>((p.y - 170) / 200.0),
                      static_cast<float>((p.z - 103) / 200.0)});
  MeshStore m = StoreOf(memory, fitted, faces);
  m.file_units = units;
  const platform::Block<math::Vec3> saved = FileUnitPoints(m, memory);
  const std::string dir = test::MakeTempDirectory("save_object_read_back");
  struct Case {
    const char* name;
    double tolerance;   // of a corner against the saved point
    bool keeps_shared;  // the vertices and faces read are the object's own (STL welds instead)
  };
  const Case cases[] = {
      {"tetra.obj", 0, true}, {"tetra.PLY", 0, true}, {"tetra.stl", 0, false}, {"tetra.asc", 2e-4, true}, {"tetra.3DS", 0, true},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    ASSERT_EQ(SaveObject(m, path, memory), "") << c.name;
    const Bytes bytes = test::ReadFileBytes(path);
    const std::optional<MeshStore> read = ReadObjectMesh(bytes, ObjectKindOf(bytes, path), memory);
    ASSERT_TRUE(read) << c.name;
    ASSERT_EQ(read->face_count, faces.size()) << c.name;
    ASSERT_EQ(read->vertex_count, file.size()) << c.name;
    for (std::size_t j = 0; j < faces.size(); ++j)
      for (int k = 0; k < 3; ++k) {
        const math::Vec3 got = read->vertices[read->faces[j][k]], want = saved[faces[j][k]];
        EXPECT_NEAR(got.x, want.x, c.tolerance) << c.name << " face " << j;
        EXPECT_NEAR(got.y, want.y, c.tolerance) << c.name << " face " << j;
        EXPECT_NEAR(got.z, want.z, c.tolerance) << c.name << " face " << j;
        // And the saved points are the file's (within the fit's float rounding).
        EXPECT_NEAR(got.x, file[faces[j][k]].x, 2e-4) << c.name;
        EXPECT_NEAR(got.z, file[faces[j][k]].z, 2e-4) << c.name;
      }
    if (c.keeps_shared) {
      for (std::size_t j = 0; j < faces.size(); ++j) EXPECT_EQ(read->faces[j], faces[j]) << c.name;
    }
  }
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"tetra.3DS", "tetra.PLY", "tetra.asc", "tetra.obj", "tetra.stl"}));
}

TEST(SaveObject, FailuresSayWhyAndLeaveNoFile) {
  platform::Memory memory;
  const MeshStore m = StoreOf(memory, kTriangle, {kFaces[0]});
  const std::string dir = test::MakeTempDirectory("save_object_failures");
  std::filesystem::create_directory(dir + "/folder.obj");
  {
    std::ofstream old(dir + "/kept.xyz");
    old << "old";
  }
  struct Case {
    std::string path;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {dir + "/kept.xyz", "not a format Varnel writes (.obj, .ply, .stl, .asc, .3ds)"},
      {dir + "/object", "not a format Varnel writes (.obj, .ply, .stl, .asc, .3ds)"},
      {dir + "/missing/object.obj", "No such file or directory"},
      {dir + "/folder.obj", "Is a directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveObject(m, c.path, memory), c.reason) << c.path;
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"folder.obj", "kept.xyz"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/folder.obj"));
  EXPECT_EQ(test::ReadFileBytes(dir + "/kept.xyz"), Text("old"));

  // A file that exists is replaced whole, and no temporary file stays beside it.
  {
    std::ofstream old(dir + "/kept.stl");
    old << std::string(500, 'x');
  }
  ASSERT_EQ(SaveObject(m, dir + "/kept.stl", memory), "");
  EXPECT_EQ(test::ReadFileBytes(dir + "/kept.stl").size(), 84u + 50u);
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"folder.obj", "kept.stl", "kept.xyz"}));
}

}  // namespace
}  // namespace varnel::mesh
