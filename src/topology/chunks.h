// Chunks: maximal sets of faces linked through shared vertices. Detection labels every face and
// builds the vertex-face incidence; the chunk edits delete, invert or mirror one chunk.
#pragma once

#include <cstdint>

#include "app/services.h"
#include "mesh/mesh_store.h"
#include "meshops/pair_sort.h"

namespace varnel::topology {

// Every (vertex, face) corner pair sorted by vertex, and for every vertex the position of its
// first pair (kNoPair for a vertex without corners).
struct VertexFaceIncidence {
  static constexpr std::uint32_t kNoPair = 0xFFFFFFFFu;
  Block<KeyValue> pairs;      // 3F records: key = vertex, value = face
  Block<std::uint32_t> first; // V entries
  std::uint32_t pair_count = 0;
  std::uint32_t vertex_count = 0;
  bool held() const { return pairs.held(); }
};

struct ChunkLabels {
  Block<std::uint16_t> chunk_ids;  // F ids, from 1, in face order
  std::uint32_t chunk_count = 0;
};

enum class ChunkForm : std::uint8_t {
  Full,           // labels; the incidence is released
  KeepIncidence,  // labels and the incidence
  IncidenceOnly,  // the incidence alone, no labels
};

struct ChunkResult {
  ChunkLabels labels;
  VertexFaceIncidence incidence;
};

// DetectChunks: compacts faces and drops unused vertices (so F and V may change), then builds
// the incidence and, unless incidence-only, labels the chunks. The caller stores the labels as
// ChunkIds and ChunkCount after releasing the previous ChunkIds.
ChunkResult DetectChunks(MeshStore& mesh, Services& services, ChunkForm form);

// Reorders Faces, ChunkIds and FaceNormals by chunk id and rebuilds the ChunkTable (only when
// there is more than one chunk).
void SortFacesByChunk(MeshStore& mesh, Services& services);

// The click edits of one chunk id; the caller compacts and refreshes afterwards.
void DeleteChunk(MeshStore& mesh, std::int32_t chunk);
void InvertChunk(MeshStore& mesh, std::int32_t chunk);
// Appends a mirrored copy of the chunk seen on screen (x negated about the view centre), in the
// unrotated frame given by view_rotation; needs the faces sorted by chunk.
void MirrorChunk(MeshStore& mesh, Services& services, std::int32_t chunk, const Mat3& view_rotation,
                 std::int32_t view_centre_x, std::int32_t view_centre_y);

}  // namespace varnel::topology
