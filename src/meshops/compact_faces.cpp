// CompactFaces: drops deleted faces and faces that name one vertex twice.

#include "meshops/cleanup.h"

namespace varnel::meshops {

// Works in place in two passes. The first turns each face with a repeated corner into a deleted
// one, so the second has a single test for what to drop. Survivors slide to the front in their old
// order, taking their entries in the optional per-face arrays with them.
void CompactFaces(mesh::MeshStore& mesh, platform::Services& services) { CompactFaces(mesh, services, nullptr, nullptr); }

void CompactFaces(mesh::MeshStore& mesh, platform::Services& services, std::uint16_t* chunk_ids, math::Vec3* face_normals) {
  const std::uint32_t count = mesh.face_count;
  mesh::Face* faces = mesh.faces.data();
  for (std::uint32_t f = 0; f < count; ++f) {
    mesh::Face& face = faces[f];
    if (face[0] == face[1] || face[0] == face[2] || face[1] == face[2]) face[0] = mesh::kDeletedFace;
  }
  services.progress.Clear();
  std::uint32_t kept = 0;
  for (std::uint32_t f = 0; f < count; ++f) {
    if (faces[f][0] == mesh::kDeletedFace) continue;
    // kept never passes f, so a write only lands on a slot already read.
    faces[kept] = faces[f];
    if (chunk_ids) chunk_ids[kept] = chunk_ids[f];
    if (face_normals) face_normals[kept] = face_normals[f];
    ++kept;
  }
  mesh.face_count = kept;
}

}  // namespace varnel::meshops
