// Allocation and release of the MeshStore arrays.

#include "mesh/mesh_arrays.h"

namespace varnel::mesh {

void AllocateMeshArrays(MeshStore& mesh, Memory& memory, int mode) {
  const std::size_t v = mesh.vertex_count, f = mesh.face_count;
  if (mode == 1) ReleaseMeshArrays(mesh, false);
  if (mode == 1 || mode == 2) {
    mesh.vertices = memory.ObtainElements<Vec3>(v, 40);
    mesh.faces = memory.ObtainElements<Face>(f, 65536);
  }
  mesh.edge_list = memory.ObtainElements<Edge>(3 * f, 65536);
  mesh.face_normals = memory.ObtainElements<Vec3>(f, 65536);
  mesh.rotated_face_normals = memory.ObtainElements<Vec3>(f, 65536);
  mesh.vertex_normals = memory.ObtainElements<Vec3>(v, 65536);
  mesh.rotated_vertex_normals = memory.ObtainElements<Vec3>(v, 65536);
  mesh.screen_vertices = memory.ObtainElements<Vec3>(v, 65536);
  mesh.texture_coords = memory.ObtainElements<TexCoord16>(v, 20);
  mesh.float_texture_coords = memory.ObtainElements<TexCoordF>(v, 40);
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
