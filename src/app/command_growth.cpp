// The needs of the commands that grow the object.

#include "app/command_growth.h"

#include "app/options.h"
#include "app/system.h"
#include "mesh/mesh_arrays.h"
#include "procedural/bezier_patches.h"
#include "procedural/builtin_objects.h"
#include "procedural/long_pipe.h"

namespace varnel::app {

namespace {

// The split's own work besides the new arrays: the edge finder's runs and entries.
std::uint64_t SplitWork(std::uint64_t vertices, std::uint64_t edges) { return 4 * (vertices + 1) + 8 * edges; }

std::optional<Growth> Split(const System& s, bool partial) {
  const mesh::MeshStore& m = s.mesh;
  const std::uint64_t vertices = std::uint64_t{m.vertex_count} + m.edge_count;
  const std::uint64_t faces = 4 * std::uint64_t{m.face_count};
  std::uint64_t work = SplitWork(m.vertex_count, m.edge_count);
  // A partial split closes its cracks in a face array of F + 2U for the split object, whose
  // edges are at most three per face.
  if (partial) work += platform::Memory::Charge(static_cast<std::size_t>(std::min<std::uint64_t>((faces + 2 * 3 * faces) * sizeof(mesh::Face), SIZE_MAX / 4)));
  return GrowthTo(vertices, faces, work);
}

}  // namespace

std::optional<Growth> SplitGrowth(const System& system) {
  const bool partial = Option<TessellationTarget>(system.panel) == TessellationTarget::TargetArea ||
                       Option<FacingScope>(system.panel) == FacingScope::Positive;
  return Split(system, partial);
}

std::optional<Growth> InsideVertexSplitGrowth(const System& system) {
  if (!system.mesh.inside_vertex_marks || !system.mesh.collided_edge_marks) return std::nullopt;
  return Split(system, true);
}

std::optional<Growth> SeriesGrowth(const System& system) {
  return GrowthTo(2 * std::uint64_t{system.mesh.vertex_count}, 2 * std::uint64_t{system.mesh.face_count});
}

std::optional<Growth> CrackGrowth(const System& system) {
  // The new face array holds F + 2U faces; as many are refreshed at most.
  const std::uint64_t faces = std::uint64_t{system.mesh.face_count} + 2 * std::uint64_t{system.mesh.edge_count};
  return RefreshTo(system.mesh.vertex_count, faces, faces * sizeof(mesh::Face) + mesh::kFaceArraySpareBytes);
}

std::optional<Growth> RefreshGrowth(const System& system) {
  // Beside the refresh: the repairs' own per-vertex arrays (neighbour lists, the smoothing's two
  // position arrays, the simplifier's tables, which it obtains itself).
  const std::uint64_t vertices = system.mesh.vertex_count;
  return RefreshTo(vertices, system.mesh.face_count, 32 * vertices);
}

std::optional<Growth> CurrentObjectGrowth(const System& system) {
  switch (Option<CurrentObject>(system.panel)) {
    case CurrentObject::Heart: return GrowthTo(procedural::kHeartObjectVertices, procedural::kHeartObjectFaces);
    case CurrentObject::Tetrahedron: return GrowthTo(4, 4);
    case CurrentObject::File: break;
  }
  return GrowthTo(system.file_object.vertex_count, system.file_object.face_count);
}

std::optional<Growth> BezierGrowth(const System& system) {
  if (Option<BezierSet>(system.panel) == BezierSet::Off) return CurrentObjectGrowth(system);
  return GrowthTo(procedural::kPatchObjectCapacity, procedural::kPatchObjectCapacity);
}

std::optional<Growth> LongPipeGrowth(const System& system) {
  switch (Option<LongPipeMode>(system.panel)) {
    case LongPipeMode::Off: return CurrentObjectGrowth(system);
    case LongPipeMode::Calc: return GrowthTo(procedural::kPipeVertexCapacity, procedural::kPipeFaceCapacity);
    case LongPipeMode::Edit: break;
  }
  return std::nullopt;
}

}  // namespace varnel::app
