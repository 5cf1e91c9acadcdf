// Writes the bundled sample objects with this system's own writers:
//   cube.3ds          8 vertices, 12 faces
//   torus.3ds         21600 vertices, 43200 faces
//   tetrahedron.asc   4 vertices, 4 faces
//   sphere.asc        1106 vertices, 2208 faces
// usage: make_samples [OUTPUT_DIRECTORY]   (default: samples)
// Every face is wound counter-clockwise seen from outside.

#include <cstdio>
#include <string>

#include "mesh/asc_writer.h"
#include "mesh/writer_3ds.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "sample_objects.h"

namespace {

using namespace varnel::samples;

bool Save(const std::string& path, const varnel::platform::FileImage& image) {
  const bool ok = varnel::platform::WriteWholeFile(path, image.view());
  std::printf("%s %s (%zu bytes)\n", ok ? "wrote" : "could not write", path.c_str(), image.size);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "samples";
  varnel::platform::Memory memory;
  bool ok = true;
  const Object cube = Cube(100), torus = Torus(180, 120, 200, 70), tetra = Tetrahedron(100), sphere = Sphere(24, 48, 150);
  ok &= Save(dir + "/cube.3ds", varnel::mesh::Object3dsImage(cube.points, cube.faces, memory));
  ok &= Save(dir + "/torus.3ds", varnel::mesh::Object3dsImage(torus.points, torus.faces, memory));
  ok &= Save(dir + "/tetrahedron.asc", varnel::mesh::AscObjectText(tetra.points, tetra.faces, memory));
  ok &= Save(dir + "/sphere.asc", varnel::mesh::AscObjectText(sphere.points, sphere.faces, memory));
  return ok ? 0 : 1;
}
