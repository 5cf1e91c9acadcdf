// Allocation and release of the MeshStore arrays.

#include "mesh/mesh_arrays.h"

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

void AllocateMeshArrays(MeshStore& mesh, Memory& memory, int mode) {
  const std::size_t v = mesh.vertex_count, f = mesh.face_count;
  if (mode == 1) ReleaseMeshArrays(mesh, false);
  if (mode == 1 || mode == 2) {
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

void ClearMeshMarks(MeshStore& mesh, app::ControlPanel& panel) {
  mesh.inside_vertex_marks.reset();
  mesh.collided_edge_marks.reset();
  panel.SetState(app::Button::MarkInVr, 0);
  panel.SetState(app::Button::MaCollEd, 0);
}

}  // namespace varnel::mesh
