// Allocation and release of the MeshStore arrays.

#include "mesh/mesh_arrays.h"

#include <utility>

namespace varnel::mesh {

namespace {

// The spare room after the last element: 40 bytes after the vertices, 20 and 40 after the two
// texture coordinate arrays, kFaceArraySpareBytes after the others.
constexpr std::size_t kVertexSpareBytes = 40;
constexpr std::size_t kTextureCoordSpareBytes = 20;
constexpr std::size_t kFloatTextureCoordSpareBytes = 40;

// Every derived array but the EdgeList, in the order they are obtained, with its element count
// and spare room.
template <class Each>
void ForEachDerivedArray(MeshStore& mesh, Each&& each) {
  const std::size_t v = mesh.vertex_count, f = mesh.face_count;
  each(mesh.face_normals, f, kFaceArraySpareBytes);
  each(mesh.rotated_face_normals, f, kFaceArraySpareBytes);
  each(mesh.vertex_normals, v, kFaceArraySpareBytes);
  each(mesh.rotated_vertex_normals, v, kFaceArraySpareBytes);
  each(mesh.screen_vertices, v, kFaceArraySpareBytes);
  each(mesh.texture_coords, v, kTextureCoordSpareBytes);
  each(mesh.float_texture_coords, v, kFloatTextureCoordSpareBytes);
}

template <class T>
void Obtain(Block<T>& block, Memory& memory, std::size_t count, std::size_t extra_bytes) {
  block = memory.ObtainElements<T>(count, extra_bytes);
}

}  // namespace

void AllocateMeshArrays(MeshStore& mesh, Memory& memory, MeshAllocation which) {
  const std::size_t v = mesh.vertex_count, f = mesh.face_count;
  if (which == MeshAllocation::Replace) ReleaseMeshArrays(mesh, false);
  if (which != MeshAllocation::Derived) {
    // New geometry: the object's own units are those it is built in.
    mesh.file_units = FileUnits{};
    mesh.vertices = memory.ObtainElements<Vec3>(v, kVertexSpareBytes);
    mesh.faces = memory.ObtainElements<Face>(f, kFaceArraySpareBytes);
  }
  mesh.edge_list = memory.ObtainElements<Edge>(3 * f, kFaceArraySpareBytes);
  ForEachDerivedArray(mesh, [&memory](auto& block, std::size_t count, std::size_t extra_bytes) {
    Obtain(block, memory, count, extra_bytes);
  });
}

void EnsureDerivedArrays(MeshStore& mesh, Memory& memory) {
  ForEachDerivedArray(mesh, [&memory](auto& block, std::size_t count, std::size_t extra_bytes) {
    if (!block.holds(count)) Obtain(block, memory, count, extra_bytes);
  });
}

void ReleaseMeshArrays(MeshStore& mesh, bool keep_geometry) {
  mesh.edge_list.reset();
  mesh.face_normals.reset();
  mesh.rotated_face_normals.reset();
  mesh.vertex_normals.reset();
  mesh.rotated_vertex_normals.reset();
  mesh.screen_vertices.reset();
  mesh.texture_coords.reset();
  mesh.float_texture_coords.reset();
  mesh.chunk_ids.reset();
  if (!keep_geometry) {
    mesh.vertices.reset();
    mesh.faces.reset();
  }
}

void TakeMeshArrays(MeshStore& mesh, MeshStore& fresh) {
  ReleaseMeshArrays(mesh, false);
  mesh.vertex_count = fresh.vertex_count;
  mesh.face_count = fresh.face_count;
  mesh.file_units = fresh.file_units;
  mesh.vertices = std::move(fresh.vertices);
  mesh.faces = std::move(fresh.faces);
  mesh.edge_list = std::move(fresh.edge_list);
  mesh.face_normals = std::move(fresh.face_normals);
  mesh.rotated_face_normals = std::move(fresh.rotated_face_normals);
  mesh.vertex_normals = std::move(fresh.vertex_normals);
  mesh.rotated_vertex_normals = std::move(fresh.rotated_vertex_normals);
  mesh.screen_vertices = std::move(fresh.screen_vertices);
  mesh.texture_coords = std::move(fresh.texture_coords);
  mesh.float_texture_coords = std::move(fresh.float_texture_coords);
}

void ClearMeshMarks(MeshStore& mesh) {
  mesh.inside_vertex_marks.reset();
  mesh.collided_edge_marks.reset();
}

}  // namespace varnel::mesh
