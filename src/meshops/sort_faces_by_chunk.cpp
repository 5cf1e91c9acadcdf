// SortFacesByChunk: faces grouped by chunk id with PairSort, and the per-chunk ChunkTable.

#include <algorithm>
#include <limits>

#include "meshops/chunks.h"
#include "meshops/cleanup.h"
#include "meshops/pair_sort.h"

namespace varnel::meshops {
namespace {

// Face count, first face and bounding box of every chunk id 1..chunk_count, from faces already
// grouped by id. Ids above chunk_count (or 0) have no entry.
void BuildChunkTable(mesh::MeshStore& mesh, platform::Services& services) {
  const std::uint32_t entries = mesh.chunk_count + 1;
  mesh.chunk_table = services.memory.ObtainElements<mesh::ChunkTableEntry>(entries);
  mesh::ChunkTableEntry* table = mesh.chunk_table.data();
  constexpr float kBig = std::numeric_limits<float>::max();
  for (std::uint32_t f = 0; f < mesh.face_count;) {
    const std::uint32_t id = mesh.chunk_ids[f];
    std::uint32_t end = f + 1;
    while (end < mesh.face_count && mesh.chunk_ids[end] == id) ++end;
    if (id != 0 && id < entries) {
      mesh::ChunkTableEntry& entry = table[id];
      entry.face_count = end - f;
      entry.first_face = f;
      math::Vec3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
      for (std::uint32_t g = f; g < end; ++g) {
        for (int c = 0; c < 3; ++c) {
          const math::Vec3& p = mesh.vertices[mesh.faces[g][c]];
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
      }
      entry.maximum = hi;
      entry.minimum = lo;
      entry.centre = {lo.x + (hi.x - lo.x) / 2, lo.y + (hi.y - lo.y) / 2, lo.z + (hi.z - lo.z) / 2};
    }
    f = end;
  }
}

}  // namespace

void SortFacesByChunk(mesh::MeshStore& mesh, platform::Services& services) {
  const bool has_ids = mesh.chunk_ids.holds(mesh.face_count);
  const bool has_normals = mesh.face_normals.holds(mesh.face_count);
  // Faces dropped here take their ids and normals with them, so the three stay aligned.
  CompactFaces(mesh, services, has_ids ? mesh.chunk_ids.data() : nullptr,
                        has_normals ? mesh.face_normals.data() : nullptr);
  if (!has_ids) {
    mesh.chunk_table.reset();  // it would describe faces that are no longer labelled
    return;
  }

  const std::uint32_t n = mesh.face_count;
  {
    platform::Block<KeyValue> order = services.memory.ObtainElements<KeyValue>(n);
    {
      platform::Block<KeyValue> scratch = services.memory.ObtainElements<KeyValue>(n);
      for (std::uint32_t f = 0; f < n; ++f) order[f] = KeyValue{mesh.chunk_ids[f], f};
      PairSort(order.data(), scratch.data(), n);
    }
    platform::Block<mesh::Face> faces = services.memory.ObtainElements<mesh::Face>(n);
    for (std::uint32_t k = 0; k < n; ++k) faces[k] = mesh.faces[order[k].value];
    std::copy(faces.data(), faces.data() + n, mesh.faces.data());
    faces.reset();
    if (has_normals) {
      platform::Block<math::Vec3> normals = services.memory.ObtainElements<math::Vec3>(n);
      for (std::uint32_t k = 0; k < n; ++k) normals[k] = mesh.face_normals[order[k].value];
      std::copy(normals.data(), normals.data() + n, mesh.face_normals.data());
    }
    // The records carry the ids in their new order.
    for (std::uint32_t k = 0; k < n; ++k) mesh.chunk_ids[k] = static_cast<std::uint16_t>(order[k].key);
  }

  mesh.chunk_table.reset();
  if (mesh.chunk_count != 1) BuildChunkTable(mesh, services);
}

}  // namespace varnel::meshops
