// mesh_report_ply OUTPUT_DIRECTORY FILE...: each object file (.3ds, .asc, or a generated
// "torus:ROWSxCOLUMNS" or "opentorus:ROWSxCOLUMNS") read in its own units, its mesh report printed as
// "name: figure" lines and the object written as ASCII PLY to OUTPUT_DIRECTORY/<base>.ply, so that
// other tools can measure the same object.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "mesh/object_file.h"
#include "meshops/mesh_report.h"
#include "platform/files.h"
#include "platform/services.h"

namespace {

using namespace varnel;

// Fills mesh with a torus from a name such as "torus:4x3" (4 rows around the main axis, 3 columns
// around the tube). Returns false for other names, and does so before it touches mesh, so the
// caller can go on to read the name as a file path.
bool Generate(const std::string& shape, platform::Memory& memory, mesh::MeshStore& mesh) {
  const auto colon = shape.find(':'), x = shape.find('x');
  if (colon == std::string::npos || x == std::string::npos) return false;
  const std::string kind = shape.substr(0, colon);
  const std::uint32_t rows = std::stoul(shape.substr(colon + 1, x - colon - 1)), columns = std::stoul(shape.substr(x + 1));
  const bool open = kind == "opentorus";
  if (kind != "torus" && !open) return false;
  mesh.vertex_count = rows * columns;
  // Two triangles per quad, less one ring of quads when open: 4x3 gives 24 faces closed and 18
  // open. This must match what the face loop below stores, since the array is obtained with
  // exactly this size.
  mesh.face_count = 2 * rows * columns - (open ? 2 * columns : 0);
  mesh.vertices = memory.ObtainElements<math::Vec3>(mesh.vertex_count);
  mesh.faces = memory.ObtainElements<mesh::Face>(mesh.face_count);
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      // a turns around the z axis and b around the tube, whose radius is 30 about a circle of
      // radius 60, so points lie 30 to 90 from the axis.
      const double a = 6.283185307179586 * r / rows, b = 6.283185307179586 * c / columns;
      mesh.vertices[r * columns + c] = {static_cast<float>(30 * (2 + std::cos(b)) * std::cos(a)),
                                        static_cast<float>(30 * (2 + std::cos(b)) * std::sin(a)),
                                        static_cast<float>(30 * std::sin(b))};
    }
  std::uint32_t f = 0;
  // The open torus leaves out its last ring of quads: a tube with two holes.
  for (std::uint32_t r = 0; r < rows - (open ? 1 : 0); ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      // The remainders join the last row and column to the first: in a closed 4x3 torus, r = 3 and
      // c = 2 give a = 11, b = 9, d = 2, e = 0. Both triangles run counter-clockwise seen from
      // outside and share the diagonal a-e in opposite directions.
      const std::uint32_t a = r * columns + c, b = r * columns + (c + 1) % columns;
      const std::uint32_t d = ((r + 1) % rows) * columns + c, e = ((r + 1) % rows) * columns + (c + 1) % columns;
      mesh.faces[f++] = mesh::Face{{a, e, b}};
      mesh.faces[f++] = mesh::Face{{a, d, e}};
    }
  return true;
}

// An absent value is printed as "-", so its label still appears in every report.
template <class T>
void Print(const char* label, const std::optional<T>& value) {
  if (value)
    std::cout << label << " " << *value << "\n";
  else
    std::cout << label << " -\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: mesh_report_ply OUTPUT_DIRECTORY FILE...\n";
    return 2;
  }
  platform::Memory memory;
  platform::NoProgress quiet;
  platform::Workers workers;
  platform::Services services{memory, quiet, workers};
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    mesh::MeshStore mesh;
    if (!Generate(path, memory, mesh)) {
      std::optional<platform::FileImage> image = platform::ReadWholeFile(memory, path);
      // Stays empty when the file cannot be read as well as when its content is no usable object,
      // so one check covers both. The kind is taken from the bytes, not from the file name.
      std::optional<mesh::MeshStore> read;
      if (image) read = mesh::ReadObjectMesh(image->view(), mesh::ObjectKindOf(image->view()), memory);
      if (!read) {
        std::cerr << "mesh_report_ply: cannot read " << path << "\n";
        return 1;
      }
      mesh = std::move(*read);
    }
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
    // name. "samples/cube.3ds" becomes "cube_3ds", so it stays apart from a "cube_asc".
    std::string base = path.substr(path.find_last_of('/') + 1);
    for (char& c : base)
      if (c == ':' || c == '.') c = '_';
    const meshops::MeshReport r = meshops::MeasureMesh(mesh, services, 4);
    std::cout.precision(9);
    std::cout << "object " << base << "\n";
    std::cout << "vertices " << r.vertices << "\nedges " << r.edges << "\nfaces " << r.faces << "\n";
    std::cout << "components " << r.components << "\nboundary_edges " << r.boundary_edges << "\n";
    Print("holes", r.holes);
    std::cout << "non_manifold_edges " << r.non_manifold_edges << "\nnon_manifold_vertices " << r.non_manifold_vertices << "\n";
    Print("genus", r.genus);
    std::cout << "surface_area " << r.surface_area << "\n";
    Print("volume", r.volume);
    std::cout << "duplicate_faces " << r.duplicate_faces << "\ndegenerate_faces " << r.degenerate_faces << "\n";
    std::ofstream ply(std::string(argv[1]) + "/" + base + ".ply");
    // Nine significant digits are enough to read a float back exactly.
    ply.precision(9);
    ply << "ply\nformat ascii 1.0\nelement vertex " << mesh.vertex_count
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << mesh.face_count
        << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (std::uint32_t v = 0; v < mesh.vertex_count; ++v)
      ply << mesh.vertices[v].x << " " << mesh.vertices[v].y << " " << mesh.vertices[v].z << "\n";
    // Each face line starts with its list length, as the header's list property requires; the
    // indices count from 0 in the order the vertices were written.
    for (std::uint32_t f = 0; f < mesh.face_count; ++f)
      ply << "3 " << mesh.faces[f][0] << " " << mesh.faces[f][1] << " " << mesh.faces[f][2] << "\n";
  }
  return 0;
}
