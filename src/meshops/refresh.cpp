// RefreshDerived and RebuildDerived: the fixed sequences that bring every derived array back in
// line with Vertices and Faces after a mesh command.

#include "meshops/refresh.h"

#include <utility>

#include "mesh/mesh_arrays.h"
#include "meshops/cleanup.h"
#include "meshops/edge_list.h"

namespace varnel::meshops {
namespace {

// Detection in its keep-incidence form, its labels stored as ChunkIds and ChunkCount.
VertexFaceIncidence DetectAndStoreChunks(mesh::MeshStore& mesh, platform::Services& services) {
  // The old labels go before detection starts, so they are not held alongside the new ones.
  mesh.chunk_ids.reset();
  ChunkResult result = DetectChunks(mesh, services, ChunkForm::KeepIncidence);
  StoreChunkLabels(mesh, std::move(result.labels));
  return std::move(result.incidence);
}

// The steps both refreshes share once chunks are labelled.
void FitNormalsAndTexture(mesh::MeshStore& mesh, platform::Services& services, const TextureMapping& mapping,
                          VertexFaceIncidence& incidence) {
  // The fit moves the vertices, so it comes before everything computed from their positions.
  // Vertex normals average the face normals and therefore follow them, using up the incidence.
  if (mesh.vertex_count > 0) FitObject(mesh);
  ComputeFaceNormals(mesh, services);
  ComputeVertexNormals(mesh, services, incidence);
  ComputeTextureCoords(mesh, mapping);
}

}  // namespace

void RefreshDerived(mesh::MeshStore& mesh, platform::Services& services, const TextureMapping& mapping, RefreshMode mode,
                    VertexFaceIncidence* kept) {
  VertexFaceIncidence incidence;
  // Only counts are compared: 12 faces need exactly 36 pairs. A caller that changed face indices
  // while keeping both counts must not pass its old incidence.
  if (mode == RefreshMode::KeptIncidence && kept != nullptr && kept->held() && kept->vertex_count == mesh.vertex_count &&
      kept->pair_count == 3 * static_cast<std::size_t>(mesh.face_count)) {
    // This path leaves chunk_ids alone, so the caller must already have stored the labels of that
    // same detection.
    incidence = std::move(*kept);
  } else {
    if (kept != nullptr) kept->reset();
    incidence = DetectAndStoreChunks(mesh, services);
  }
  varnel::mesh::EnsureDerivedArrays(mesh, services.memory);
  FitNormalsAndTexture(mesh, services, mapping, incidence);
  // Keeping the edge list is right only while the faces still join the same pairs of vertices.
  if (mode != RefreshMode::KeepEdgeList) mesh.edge_count = BuildEdgeList(mesh, services);
  // Reordering comes last because the incidence refers to faces by their index before the sort.
  SortFacesByChunk(mesh, services);
}

void RebuildDerived(mesh::MeshStore& mesh, platform::Services& services, const TextureMapping& mapping) {
  // Compacting first settles the face count that detection and the new arrays are sized by.
  CompactFaces(mesh, services);
  mesh::ReleaseMeshArrays(mesh, true);
  VertexFaceIncidence incidence = DetectAndStoreChunks(mesh, services);
  mesh::AllocateMeshArrays(mesh, services.memory, mesh::MeshAllocation::Derived);
  FitNormalsAndTexture(mesh, services, mapping, incidence);
  mesh.edge_count = BuildEdgeList(mesh, services);
  SortFacesByChunk(mesh, services);
}

void RefreshMovedVertices(mesh::MeshStore& mesh, platform::Services& services, const TextureMapping& mapping) {
  // All faces are checked before anything is written, so an early return leaves the object
  // untouched.
  for (std::uint32_t f = 0; f < mesh.face_count; ++f)
    for (int k = 0; k < 3; ++k)
      if (mesh.faces[f][k] >= mesh.vertex_count) return;
  varnel::mesh::EnsureDerivedArrays(mesh, services.memory);
  VertexFaceIncidence incidence = BuildVertexFaceIncidence(mesh, services);
  ComputeFaceNormals(mesh, services);
  ComputeVertexNormals(mesh, services, incidence);
  ComputeTextureCoords(mesh, mapping);
}

}  // namespace varnel::meshops
