// DetectChunks: the vertex-face incidence from the sorted face corners, and chunk labels by a
// flood through shared vertices.

#include <algorithm>
#include <utility>

#include "meshops/chunks.h"
#include "meshops/cleanup.h"

namespace varnel::meshops {

// Groups faces into chunks, where two faces belong together when a path of shared vertices joins
// them. DetectChunks first cleans the mesh, then the incidence is built as (vertex, face) pairs
// sorted by vertex, with first giving the start of each vertex's run. LabelChunks floods over
// those runs, and StoreChunkLabels hands the result to the mesh. The incidence holds face and
// vertex indices, so it is valid only while neither array is renumbered.
VertexFaceIncidence BuildVertexFaceIncidence(mesh::MeshStore& mesh, platform::Services& services) {
  VertexFaceIncidence incidence;
  const std::size_t pair_count = 3 * static_cast<std::size_t>(mesh.face_count);
  services.progress.Message("Chunks detecting - first stage ..");
  incidence.pairs = services.memory.ObtainElements<KeyValue>(pair_count);
  {
    platform::Block<KeyValue> scratch = services.memory.ObtainElements<KeyValue>(pair_count);
    KeyValue* pairs = incidence.pairs.data();
    for (std::size_t f = 0; f < mesh.face_count; ++f)
      for (int c = 0; c < 3; ++c) pairs[3 * f + c] = KeyValue{mesh.faces[f][c], static_cast<std::uint32_t>(f)};
    PairSort(pairs, scratch.data(), pair_count);
  }
  incidence.pair_count = static_cast<std::uint32_t>(pair_count);

  services.progress.Message("Chunks detecting - second stage ..");
  incidence.vertex_count = mesh.vertex_count;
  incidence.first = services.memory.ObtainElements<std::uint32_t>(mesh.vertex_count);
  std::uint32_t* first = incidence.first.data();
  std::fill(first, first + mesh.vertex_count, VertexFaceIncidence::kNoPair);
  const KeyValue* pairs = incidence.pairs.data();
  // A run starts where the key changes. Faces (0,1,2) and (0,2,3) sort to keys 0 0 1 2 2 3, so
  // first becomes 0, 2, 3, 5. A vertex that no face uses keeps kNoPair.
  for (std::size_t k = 0; k < pair_count; ++k)
    if (k == 0 || pairs[k].key != pairs[k - 1].key) first[pairs[k].key] = static_cast<std::uint32_t>(k);
  return incidence;
}

ChunkLabels LabelChunks(const mesh::MeshStore& mesh, platform::Services& services, const VertexFaceIncidence& incidence) {
  ChunkLabels labels;
  const std::uint32_t face_count = mesh.face_count;
  labels.chunk_ids = services.memory.ObtainElements<std::uint16_t>(face_count, 64);
  platform::Block<std::uint8_t> visited = services.memory.ObtainElements<std::uint8_t>(face_count / 8 + 1);
  // A chunk of k faces queues its seed and then each of its faces once: k + 1 entries at most.
  platform::Block<std::uint32_t> queue = services.memory.ObtainElements<std::uint32_t>(static_cast<std::size_t>(face_count) + 1);
  std::uint16_t* ids = labels.chunk_ids.data();
  std::uint8_t* seen = visited.data();
  std::uint32_t* q = queue.data();
  const KeyValue* pairs = incidence.pairs.data();

  std::uint32_t found = 0;
  for (std::uint32_t seed = 0; seed < face_count; ++seed) {
    if (seen[seed >> 3] & (1u << (seed & 7))) continue;
    ++found;
    // Ids stop at kMaxChunkId, so all chunks found from that one on share the last id, while found
    // goes on counting the real number.
    const auto id = static_cast<std::uint16_t>(std::min(found, kMaxChunkId));
    // The seed is labelled when it is met among the faces of its own first corner.
    std::size_t head = 0, tail = 0;
    q[tail++] = seed;
    while (head < tail) {
      const mesh::Face& face = mesh.faces[q[head++]];
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t vertex = face[c];
        // The run has no stored length: it ends at the next key, or at pair_count for the highest
        // vertex in use.
        for (std::uint32_t k = incidence.first[vertex]; k < incidence.pair_count && pairs[k].key == vertex; ++k) {
          const std::uint32_t other = pairs[k].value;
          if (seen[other >> 3] & (1u << (other & 7))) continue;
          // Marking a face when it is queued, not when it is taken out, keeps it from being queued
          // again through another shared vertex; the queue's size relies on this.
          seen[other >> 3] |= static_cast<std::uint8_t>(1u << (other & 7));
          ids[other] = id;
          q[tail++] = other;
        }
      }
    }
  }
  labels.found_count = found;
  labels.chunk_count = std::min(found, kMaxChunkId);
  return labels;
}

ChunkResult DetectChunks(mesh::MeshStore& mesh, platform::Services& services, ChunkForm form) {
  // Deleted faces have to go before the incidence is built, because their first corner is a marker
  // and would be used as an index into first.
  CompactFaces(mesh, services);
  RemoveUnusedVertices(mesh, services, mesh.vertices.data());
  ChunkResult result;
  result.incidence = BuildVertexFaceIncidence(mesh, services);
  if (form != ChunkForm::IncidenceOnly) {
    result.labels = LabelChunks(mesh, services, result.incidence);
    // Only the flood needs the incidence here, so the full form frees its memory and returns
    // labels alone.
    if (form == ChunkForm::Full) result.incidence.reset();
  }
  services.progress.Clear();
  return result;
}

// Takes over the label block; the count stored is the capped one, matching the ids in use.
void StoreChunkLabels(mesh::MeshStore& mesh, ChunkLabels&& labels) {
  mesh.chunk_ids = std::move(labels.chunk_ids);
  mesh.chunk_count = labels.chunk_count;
}

}  // namespace varnel::meshops
