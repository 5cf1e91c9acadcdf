// The chunk command sequences.

#include "topology/chunk_commands.h"

#include <utility>

#include "app/statistics.h"
#include "app/system.h"
#include "meshops/cleanup.h"
#include "meshops/mesh_commands.h"
#include "meshops/refresh.h"
#include "topology/chunks.h"

namespace varnel::topology {

// Chains chunk detection, the chunk edits and the refreshes after them. A detection result has two
// parts: the labels are moved into the mesh, while the incidence is dropped by the search command
// and passed on to the refresh after a load. The click edit takes the chunk already selected and
// ends with its own rebuild.
void RunSearchChunks(app::System& system) {
  MeshStore& mesh = system.mesh;
  if (mesh.chunk_ids.held() && mesh.chunk_count != 0) mesh.chunk_ids.reset();
  ChunkResult result = DetectChunks(mesh, system.services, ChunkForm::Full);
  StoreChunkLabels(mesh, std::move(result.labels));
  app::DrawStatistics(system);
}

void RunSortChunks(app::System& system) { SortFacesByChunk(system.mesh, system.services); }

// The first button found on wins, in the order mirror, delete, invert, so one click makes one edit
// even with all three on. With none on it returns false before the mesh is touched.
bool RunChunkClickEdit(app::System& system, const Mat3& view_rotation) {
  MeshStore& mesh = system.mesh;
  const std::int32_t chunk = system.edit.selected_chunk;
  if (system.panel.State(app::Button::MirrorCh) == 1) {
    MirrorChunk(mesh, system.services, chunk, view_rotation, system.layout.view_centre_x,
                system.layout.view_centre_y);
  } else if (system.panel.State(app::Button::DelChunk) == 1) {
    DeleteChunk(mesh, chunk);
  } else if (system.panel.State(app::Button::InvertChn) == 1) {
    InvertChunk(mesh, chunk);
  } else {
    return false;
  }
  meshops::CompactFaces(mesh, system.services);
  meshops::RemoveUnusedVertices(mesh, system.services, mesh.vertices.data());
  meshops::RebuildDerived(mesh, system.services, meshops::CurrentTextureMapping(system));
  return true;
}

void DetectChunksAndRefresh(app::System& system) {
  ChunkResult result = DetectChunks(system.mesh, system.services, ChunkForm::KeepIncidence);
  system.mesh.chunk_ids.reset();
  StoreChunkLabels(system.mesh, std::move(result.labels));
  // Only the labels were moved out above, so result.incidence is still intact here.
  meshops::RefreshDerived(system.mesh, system.services, meshops::CurrentTextureMapping(system), 3,
                          &result.incidence);
}

}  // namespace varnel::topology
