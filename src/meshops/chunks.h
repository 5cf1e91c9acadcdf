// Chunks: maximal sets of faces linked through shared vertices. Detection labels every face and
// builds the vertex-face incidence; the chunk edits delete, invert or mirror one chunk. All run
// on the command thread.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "meshops/pair_sort.h"
#include "platform/services.h"

namespace varnel::meshops {

// Every (vertex, face) corner pair sorted by vertex, and for every vertex the position of its
// first pair (kNoPair for a vertex without corners).
struct VertexFaceIncidence {
  static constexpr std::uint32_t kNoPair = 0xFFFFFFFFu;
  platform::Block<KeyValue> pairs;      // 3F records: key = vertex, value = face
  platform::Block<std::uint32_t> first; // V entries
  std::uint32_t pair_count = 0;
  std::uint32_t vertex_count = 0;
  bool held() const { return pairs.held(); }
  void reset() {
    pairs.reset();
    first.reset();
    pair_count = 0;
    vertex_count = 0;
  }
};

// ChunkIds are 16-bit. The 65535th chunk and every later one share the last id, so an id never
// wraps onto another chunk; ChunkCount then stays at this value.
inline constexpr std::uint32_t kMaxChunkId = 65535;

struct ChunkLabels {
  platform::Block<std::uint16_t> chunk_ids;  // F ids, from 1, in face order
  std::uint32_t chunk_count = 0;   // the largest id given, at most kMaxChunkId
  std::uint32_t found_count = 0;   // the chunks found, which may exceed kMaxChunkId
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
// the incidence and, unless incidence-only, labels the chunks: ids 1..N in the order of each
// chunk's first face. The caller stores the labels as ChunkIds and ChunkCount after releasing
// the previous ChunkIds (StoreChunkLabels). Shows the two "Chunks detecting" stages.
ChunkResult DetectChunks(mesh::MeshStore& mesh, platform::Services& services, ChunkForm form);

// The incidence of the faces as they are (no compaction): pairs made in face order, corners in
// order, sorted with PairSort by vertex. Every face index must be below V.
VertexFaceIncidence BuildVertexFaceIncidence(mesh::MeshStore& mesh, platform::Services& services);
// Labels the faces by flooding through the incidence (built for the current faces).
ChunkLabels LabelChunks(const mesh::MeshStore& mesh, platform::Services& services, const VertexFaceIncidence& incidence);
// Replaces ChunkIds and ChunkCount by the labels.
void StoreChunkLabels(mesh::MeshStore& mesh, ChunkLabels&& labels);

// SortFacesByChunk: compacts the faces (ChunkIds and FaceNormals compacted alongside), reorders
// Faces, ChunkIds and FaceNormals by chunk id (PairSort, which need not keep the faces of one
// chunk in their old order) and rebuilds the ChunkTable, which exists only when ChunkCount is
// not 1. Without ChunkIds for every face it only compacts.
void SortFacesByChunk(mesh::MeshStore& mesh, platform::Services& services);

// The click edits of one chunk id (an id that matches no face changes nothing); the caller
// compacts and refreshes afterwards. DeleteChunk sets the chunk's faces to (0, 0, 0);
// InvertChunk swaps their first two indices.
void DeleteChunk(mesh::MeshStore& mesh, std::int32_t chunk);
void InvertChunk(mesh::MeshStore& mesh, std::int32_t chunk);
// MirrorChunk: the whole object becomes its screen positions (the frame's ScreenVertices, made
// with view_rotation and the view centre) minus the view centre, plus one copy of each of the
// chunk's vertices with x negated and one new face per chunk face on the copies, all turned back
// by the inverse of view_rotation. Replaces Vertices and Faces (V and F grow); the derived arrays
// are then stale until RebuildDerived. Nothing changes when the id matches no face, when there
// are fewer than V screen positions, or when view_rotation has no inverse.
void MirrorChunk(mesh::MeshStore& mesh, platform::Services& services, std::int32_t chunk, std::span<const math::Vec3> screen,
                 const math::Mat3& view_rotation, std::int32_t view_centre_x, std::int32_t view_centre_y);

}  // namespace varnel::meshops
