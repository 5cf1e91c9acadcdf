// The second page's commands: each reads its option, runs its meshops routine on every
// processor, and refreshes what the change made stale.

#include "app/repair_commands.h"

#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app/memory_room.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/statistics.h"
#include "app/system.h"
#include "mesh/mesh_store_arrays.h"
#include "meshops/chunks.h"
#include "meshops/repairs.h"

namespace varnel::app {
namespace {

std::uint32_t Workers(const System& s) { return s.layout.processor_count; }

// Brings the object back into step after a command has changed the mesh itself. The derived data
// come first and the statistics last, so that the numbers drawn belong to the refreshed object.
// Call it only after a real change: the commands return before it when nothing was altered.
void Refreshed(System& s) {
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::Full);
  DrawStatistics(s);
}

}  // namespace

// Measuring leaves the mesh alone, so no derived data are refreshed here. The result is kept in
// s.report, from which the script's "stats" line prints it too, and the buttons are redrawn
// without clearing the panel first.
void ShowMeshReport(System& s) {
  s.report = meshops::MeasureMesh(s.mesh, s.services, Workers(s), s.mesh.file_units.FileLength());
  DrawControlPanel(s, false);
}

void FillHoles(System& s) {
  const meshops::HoleFillPlan plan = meshops::PlanHoleFill(s.mesh, s.services, Workers(s), HoleSize(s.panel));
  if (plan.face_count == 0) {
    // This test has to come first: with no loops at all, too_large == loops would hold as 0 == 0
    // and give the wrong message. With 4 loops of which 3 are too large, neither of the first two
    // cases applies and the skipped count is reported.
    if (plan.loops == 0)
      s.progress.Notice("Fill holes: the object has no hole");
    else if (plan.too_large == plan.loops)
      s.progress.Notice("Fill holes: every hole is larger than the hole size");
    else
      s.progress.Notice("Fill holes: " + std::to_string(plan.skipped) +
                        " holes left open (closing them would make a non-manifold edge)");
    return;
  }
  // The plan knows what the object gains: that must fit before it grows.
  const std::uint64_t faces = std::uint64_t{s.mesh.face_count} + plan.face_count;
  // Filling adds faces between existing vertices, so the vertex count is passed on unchanged. The
  // face sum is made in 64 bits so that it cannot wrap at 32 before the check: 1000 faces and 20
  // new ones ask for 1020 faces plus the array's spare bytes.
  if (!MakeRoomFor(s, s.panel[Button::FillHoles].Label(),
                   RefreshTo(s.mesh.vertex_count, faces, faces * sizeof(mesh::Face) + mesh::kFaceArraySpareBytes), 0))
    return;
  meshops::ApplyHoleFill(s.mesh, s.services, plan);
  Refreshed(s);
  s.progress.Notice("Fill holes: " + std::to_string(plan.filled) + " closed, " + std::to_string(plan.skipped) +
                    " skipped, " + std::to_string(plan.too_large) + " too large");
}

void DecimateObject(System& s) {
  const meshops::DecimateResult r = meshops::Decimate(s.mesh, s.services, Workers(s), DecimationRatio(s.panel));
  // An equal face count means that nothing was removed, so the refresh is skipped.
  if (r.faces_after == r.faces_before) {
    s.progress.Notice("Decimate: no face can go without breaking the surface or its boundary");
    return;
  }
  Refreshed(s);
  char text[96];
  std::snprintf(text, sizeof text, "Decimate: %u faces, error %.4g", r.faces_after, static_cast<double>(r.error));
  s.progress.Notice(text);
}

void SmoothObject(System& s) {
  if (!meshops::TaubinSmooth(s.mesh, s.services, Workers(s), SmoothIterations(s.panel))) {
    s.progress.Notice("Smooth: no vertex can move (every vertex is on a boundary)");
    return;
  }
  Refreshed(s);
}

void OrientByTopology(System& s) {
  const meshops::OrientResult r = meshops::OrientByTopology(s.mesh, s.services, Workers(s));
  if (r.flipped == 0) {
    s.progress.Notice(r.unorientable > 0 ? "Orient top: the object cannot be oriented consistently"
                                         : "Orient top: the faces are oriented already");
    return;
  }
  // Only windings and normals changed: the face normals were negated with their faces; the
  // vertex normals follow them.
  if (s.mesh.vertex_normals.holds(s.mesh.vertex_count)) {
    meshops::VertexFaceIncidence incidence = meshops::BuildVertexFaceIncidence(s.mesh, s.services);
    meshops::ComputeVertexNormals(s.mesh, s.services, incidence);
  }
  s.progress.Notice("Orient top: " + std::to_string(r.flipped) + " faces turned round");
}

void RemoveDuplicateFaces(System& s) {
  const std::uint32_t removed = meshops::DuplicateFaces(s.mesh, s.services, Workers(s), true);
  if (removed == 0) {
    s.progress.Notice("Rm dup fac: the object has no duplicate face");
    return;
  }
  // RebuildDerived takes the place of Refreshed here, so the statistics have to be redrawn
  // separately.
  meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
  DrawStatistics(s);
  s.progress.Notice("Rm dup fac: " + std::to_string(removed) + " faces removed");
}

}  // namespace varnel::app
