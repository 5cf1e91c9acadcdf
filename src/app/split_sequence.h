// The sequence of the two splitting commands, "do triang." and "Tes TIV IE": the split, then
// either the full rebuild or the partial sequence that closes the T-junctions a partial split
// leaves between split and unsplit faces. The steps are meshops' own; the shell runs them. The
// split reads the frame's geometry (the options' screen positions and normals), which none of
// the later steps reads: the object's change leaves it for the next frame to make again.
// Command thread.
#pragma once

#include "mesh/mesh_arrays.h"
#include "meshops/cleanup.h"
#include "meshops/edge_list.h"
#include "meshops/refresh.h"
#include "meshops/remove_cracks.h"
#include "meshops/tessellate.h"

namespace varnel::app {

// After a split of some of the faces: RemoveUnusedVertices; the derived arrays obtained for the
// new counts; RefreshDerived in full; CompactFaces; BuildEdgeList; RemoveCracks;
// RemoveUnusedVertices; RefreshDerived in full.
inline void RepairPartialSplit(mesh::MeshStore& mesh, platform::Services& services, const meshops::TextureMapping& mapping) {
  meshops::RemoveUnusedVertices(mesh, services, nullptr);
  mesh::AllocateMeshArrays(mesh, services.memory, mesh::MeshAllocation::Derived);
  meshops::RefreshDerived(mesh, services, mapping, meshops::RefreshMode::Full);
  meshops::CompactFaces(mesh, services);
  mesh.edge_count = meshops::BuildEdgeList(mesh, services);
  meshops::RemoveCracks(mesh, services);
  meshops::RemoveUnusedVertices(mesh, services, nullptr);
  meshops::RefreshDerived(mesh, services, mapping, meshops::RefreshMode::Full);
}

// The mesh steps of "do triang." (options.mode Whole) and of "Tes TIV IE" (InsideVertex):
// Tessellate, then, for a whole-object split of every face, RebuildDerived; otherwise
// RepairPartialSplit, and in the inside-vertex mode CompactFaces and RebuildDerived after it (the
// command then clears the marks and redraws the statistics). Returns Tessellate's result.
inline meshops::TessellateResult RunSplitSequence(mesh::MeshStore& mesh, platform::Services& services,
                                                  const meshops::TessellateOptions& options,
                                                  const meshops::TextureMapping& mapping) {
  const meshops::TessellateResult result = meshops::Tessellate(mesh, services, options);
  const bool every_face = options.mode == meshops::SplitMode::Whole && !options.area_only && !options.positive_only;
  if (every_face) {
    meshops::RebuildDerived(mesh, services, mapping);
    return result;
  }
  RepairPartialSplit(mesh, services, mapping);
  if (options.mode == meshops::SplitMode::InsideVertex) {
    meshops::CompactFaces(mesh, services);
    meshops::RebuildDerived(mesh, services, mapping);
  }
  return result;
}

}  // namespace varnel::app
