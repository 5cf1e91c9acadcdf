// The "save obj." writers: the object as last drawn (the frame's ScreenVertices) with its Faces
// and ChunkIds.

#include "mesh/object_writers.h"

#include <algorithm>

#include "mesh/asc_writer.h"
#include "mesh/object_export.h"
#include "mesh/writer_3ds.h"
#include "platform/files.h"

namespace varnel::mesh {

namespace {

// The points to write: no more than the object's V.
std::span<const math::Vec3> WrittenPoints(std::span<const math::Vec3> points, const MeshStore& mesh) {
  // The smaller count is taken because span::first needs a count no larger than the span: with a
  // vertex_count of 8 and 6 points, 6 are written; with 10 points, 8.
  return points.first(std::min<std::size_t>(mesh.vertex_count, points.size()));
}

WriteResult Written(bool written) { return written ? WriteResult::Written : WriteResult::Failed; }

}  // namespace

WriteResult WriteAscObject(const MeshStore& mesh, std::span<const math::Vec3> points, platform::Memory& memory,
                           const std::string& path) {
  const platform::FileImage text = AscObjectText(WrittenPoints(points, mesh), HeldFaces(mesh), memory);
  return Written(platform::WriteWholeFile(path, text.view()));
}

WriteResult Write3dsObject(const MeshStore& mesh, std::span<const math::Vec3> points, platform::Memory& memory,
                           const std::string& path) {
  const platform::FileImage image = Object3dsImage(WrittenPoints(points, mesh), HeldFaces(mesh), memory);
  // An image of size 0 stands for no content, so the return comes before WriteWholeFile and an
  // existing file at the path is not replaced by an empty one.
  if (image.size == 0) return WriteResult::NothingToWrite;
  return Written(platform::WriteWholeFile(path, image.view()));
}

WriteResult WriteChunkFile(const MeshStore& mesh, const std::string& path) {
  if (!mesh.chunk_ids.held()) return WriteResult::NothingToWrite;
  // The count is held to the ids' capacity so that the write does not read past their block; 12
  // faces with room for 12 ids give 24 bytes, each id in the machine's own byte order.
  const std::size_t count = std::min<std::size_t>(mesh.face_count, mesh.chunk_ids.capacity());
  return Written(platform::WriteWholeFile(path, {reinterpret_cast<const std::uint8_t*>(mesh.chunk_ids.data()),
                                                           count * sizeof(std::uint16_t)}));
}

}  // namespace varnel::mesh
