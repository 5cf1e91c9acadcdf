// Saved files read back by assimp, an importer that shares no code with this system's readers:
// every triangle it finds has the corners the object has in its file's units, in face order.
// Built only where assimp (libassimp-dev) is installed; elsewhere the test reports the skip.

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh/object_export.h"
#include "support/run_program.h"

namespace varnel::mesh {
namespace {

// The triangles as corner positions, face after face.
using Corners = std::vector<math::Vec3>;

Corners CornersOf(const platform::Block<math::Vec3>& points, const MeshStore& m) {
  Corners corners;
  for (std::uint32_t j = 0; j < m.face_count; ++j)
    for (int k = 0; k < 3; ++k) corners.push_back(points[m.faces[j][k]]);
  return corners;
}

bool Close(float a, float b, int ulps) {
  if (a == b) return true;
  for (int i = 0; i < ulps; ++i) a = std::nextafter(a, b);
  return a == b;
}
bool Close(const math::Vec3& a, const math::Vec3& b, int ulps) {
  return Close(a.x, b.x, ulps) && Close(a.y, b.y, ulps) && Close(a.z, b.z, ulps);
}

// What assimp reads: every mesh of the scene in order, its faces' corners.
Corners AssimpCorners(const std::string& path, std::string& error) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, 0);
  if (!scene) {
    error = importer.GetErrorString();
    return {};
  }
  Corners corners;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    const aiMesh* mesh = scene->mMeshes[i];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      if (face.mNumIndices != 3) {
        error = "a face of " + std::to_string(face.mNumIndices) + " corners";
        return {};
      }
      for (unsigned k = 0; k < 3; ++k) {
        const aiVector3D& v = mesh->mVertices[face.mIndices[k]];
        corners.push_back({v.x, v.y, v.z});
      }
    }
  }
  return corners;
}

// A grid of rows x columns quads on a wavy sheet, in file units of a few hundred, fitted.
MeshStore Sheet(platform::Memory& memory, std::uint32_t rows, std::uint32_t columns) {
  MeshStore m;
  m.vertex_count = (rows + 1) * (columns + 1);
  m.face_count = 2 * rows * columns;
  m.vertices = memory.ObtainElements<math::Vec3>(m.vertex_count, 40);
  m.faces = memory.ObtainElements<Face>(m.face_count);
  const double scale = 1.0 / 400, centre[3] = {200, -100, 30};
  m.file_units.ComposeFit({static_cast<float>(centre[0]), static_cast<float>(centre[1]), static_cast<float>(centre[2])}, scale);
  for (std::uint32_t r = 0; r <= rows; ++r)
    for (std::uint32_t c = 0; c <= columns; ++c) {
      const double file[3] = {400.0 * c / columns, -200 + 200.0 * r / rows, 30 + 25 * std::sin(0.37 * (r + 2 * c))};
      m.vertices[r * (columns + 1) + c] = {static_cast<float>((file[0] - centre[0]) * scale),
                                           static_cast<float>((file[1] - centre[1]) * scale),
                                           static_cast<float>((file[2] - centre[2]) * scale)};
    }
  std::uint32_t f = 0;
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      const std::uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
      m.faces[f++] = Face{{a, b, e}};
      m.faces[f++] = Face{{a, e, d}};
    }
  return m;
}

TEST(AssimpReadsBack, EverySavedFormatItKnows) {
  struct Case {
    const char* name;
    std::uint32_t rows, columns;
  };
  // The last object has more than 65535 vertices and faces: its 3DS file holds several meshes.
  const std::vector<Case> objects = {{"a small sheet", 3, 4}, {"a sheet past the 3DS limits", 190, 190}};
  const std::vector<std::string> extensions = {"obj", "ply", "stl", "3ds"};
  const std::string dir = test::MakeTempDirectory("assimp_read_back");
  platform::Memory memory;
  for (const Case& c : objects) {
    const MeshStore m = Sheet(memory, c.rows, c.columns);
    const platform::Block<math::Vec3> points = FileUnitPoints(m, memory);
    const Corners expected = CornersOf(points, m);
    for (const std::string& extension : extensions) {
      const std::string path = dir + "/sheet-" + std::to_string(c.rows) + "." + extension;
      ASSERT_EQ(SaveObject(m, path, memory), "") << path;
      std::string error;
      const Corners got = AssimpCorners(path, error);
      ASSERT_EQ(error, "") << c.name << " " << extension;
      ASSERT_EQ(got.size(), expected.size()) << c.name << " " << extension;
      // The binary formats hold the very floats; assimp's own text-to-number conversion may be a
      // unit in the last place off the closest float to the text.
      const int ulps = extension == "obj" ? 1 : 0;
      std::size_t mismatches = 0;
      for (std::size_t i = 0; i < got.size(); ++i) mismatches += !Close(got[i], expected[i], ulps);
      EXPECT_EQ(mismatches, 0u) << c.name << " " << extension;
    }
    // The points in file units are the sheet's own (within the fit's float rounding).
    EXPECT_NEAR(points[0].x, 0, 1e-4);
    EXPECT_NEAR(points[0].y, -200, 1e-4);
  }
}

}  // namespace
}  // namespace varnel::mesh
