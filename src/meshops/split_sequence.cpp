// The mesh steps of the two splitting commands: the split, and either the full rebuild or the
// partial sequence that closes the T-junctions a partial split leaves behind.

#include "mesh/mesh_arrays.h"
#include "meshops/cleanup.h"
#include "meshops/edge_list.h"
#include "meshops/remove_cracks.h"
#include "meshops/tessellate.h"

namespace varnel::meshops {
namespace {

void RepairPartialSplit(MeshStore& mesh, Services& services, const TextureMapping& mapping,
                        const ScreenProjection& project) {
  RemoveUnusedVertices(mesh, services, nullptr);
  mesh::AllocateMeshArrays(mesh, services.memory, mesh::MeshAllocation::Derived);
  RefreshDerived(mesh, services, mapping, RefreshMode::Full);
  if (project) project();
  CompactFaces(mesh, services);
  mesh.edge_count = BuildEdgeList(mesh, services);
  RemoveCracks(mesh, services);
  RemoveUnusedVertices(mesh, services, nullptr);
  RefreshDerived(mesh, services, mapping, RefreshMode::Full);
}

}  // namespace

TessellateResult RunSplitSequence(MeshStore& mesh, Services& services, const TessellateOptions& options,
                                  const TextureMapping& mapping, const ScreenProjection& project) {
  const TessellateResult result = Tessellate(mesh, services, options);
  const bool every_face = options.mode == SplitMode::Whole && !options.area_only && !options.positive_only;
  if (every_face) {
    RebuildDerived(mesh, services, mapping);
    return result;
  }
  RepairPartialSplit(mesh, services, mapping, project);
  if (options.mode == SplitMode::InsideVertex) {
    CompactFaces(mesh, services);
    RebuildDerived(mesh, services, mapping);
  }
  return result;
}

}  // namespace varnel::meshops
