// Checks shared by the object readers' fuzz targets.
#pragma once

#include <cstddef>
#include <span>

#include <cmath>
#include <optional>
#include <vector>

#include "mesh/mesh_reading.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"

namespace varnel::fuzz {

// True when every index of every face is below the vertex count.
inline bool FacesIndexVertices(std::span<const mesh::Face> faces, std::size_t vertex_count) {
  for (const mesh::Face& f : faces)
    if (f[0] >= vertex_count || f[1] >= vertex_count || f[2] >= vertex_count) return false;
  return true;
}

// The promises of the interchange-format readers (OBJ, STL, PLY, OFF, glTF), for one image, with
// `read(image, memory, place)` the reader: the counting pass (a placer that only counts) and the
// full read agree on the verdict and the counts; a refusal has a reason and never places; a read
// places once and fills arrays of exactly its counts with finite coordinates and faces that
// index them; and the counts are at most `max_vertices` and `max_faces`.
template <class Read>
bool InterchangeReaderHolds(std::span<const std::uint8_t> image, Read read, std::uint64_t max_vertices,
                            std::uint64_t max_faces) {
  platform::Memory memory;
  int placements = 0;
  const mesh::MeshReadResult scan =
      read(image, memory, [&placements](mesh::ObjectCounts) -> std::optional<mesh::MeshSpans> {
        ++placements;
        return std::nullopt;
      });
  std::vector<math::Vec3> vertices;
  std::vector<mesh::Face> faces;
  const mesh::MeshReadResult full =
      read(image, memory, [&](mesh::ObjectCounts counts) -> std::optional<mesh::MeshSpans> {
        ++placements;
        vertices.assign(counts.vertex_count, math::Vec3{});
        faces.assign(counts.face_count, mesh::Face{});
        return mesh::MeshSpans{vertices, faces};
      });
  if (scan.ok != full.ok) return false;
  if (!full.ok) return placements == 0 && !scan.reason.empty() && scan.reason == full.reason;
  if (placements != 2 || !(scan.counts == full.counts)) return false;
  if (vertices.size() != full.counts.vertex_count || faces.size() != full.counts.face_count || faces.empty())
    return false;
  if (full.counts.vertex_count > max_vertices || full.counts.face_count > max_faces) return false;
  for (const math::Vec3& p : vertices)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return FacesIndexVertices(faces, vertices.size());
}

}  // namespace varnel::fuzz
