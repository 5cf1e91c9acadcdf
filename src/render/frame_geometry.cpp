// The frame's geometry: its arrays obtained for the object, and the test of its stamp.

#include "render/frame_geometry.h"

#include "mesh/mesh_store_arrays.h"

namespace varnel::render {

namespace {

void Hold(platform::Block<math::Vec3>& block, std::uint32_t count, platform::Memory& memory) {
  if (!block.holds(count + mesh::kFaceArraySpareBytes / sizeof(math::Vec3)))
    block = memory.ObtainElements<math::Vec3>(count, mesh::kFaceArraySpareBytes);
}

}  // namespace

std::uint64_t ObjectGeometryBytes(std::uint64_t vertices, std::uint64_t faces) {
  const auto charge = [](std::uint64_t count) -> std::uint64_t {
    if (count >= SIZE_MAX / (2 * sizeof(math::Vec3))) return UINT64_MAX / 4;
    return platform::Memory::Charge(static_cast<std::size_t>(count) * sizeof(math::Vec3) + mesh::kFaceArraySpareBytes);
  };
  return 2 * charge(vertices) + charge(faces);
}

bool ObjectGeometryCurrent(const FrameGeometry& geometry, const mesh::MeshStore& mesh, std::uint64_t object_version,
                           int view_width, int view_height) {
  const GeometryStamp& stamp = geometry.stamp;
  // The counts are compared as well: arrays made for other counts are no view of this object,
  // whatever the version says.
  return stamp.made && stamp.object_version == object_version && stamp.view_width == view_width &&
         stamp.view_height == view_height && geometry.vertex_count == mesh.vertex_count &&
         geometry.face_count == mesh.face_count;
}

void ReserveObjectGeometry(FrameGeometry& geometry, const mesh::MeshStore& mesh, bool drawable, platform::Memory& memory) {
  geometry.stamp.made = false;
  geometry.vertex_count = 0;
  geometry.face_count = 0;
  if (!drawable) return;
  Hold(geometry.screen_vertices, mesh.vertex_count, memory);
  Hold(geometry.rotated_vertex_normals, mesh.vertex_count, memory);
  Hold(geometry.rotated_face_normals, mesh.face_count, memory);
  geometry.vertex_count = mesh.vertex_count;
  geometry.face_count = mesh.face_count;
}

}  // namespace varnel::render
