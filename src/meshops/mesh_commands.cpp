// The clean-up and texture command sequences.

#include "meshops/mesh_commands.h"

#include "app/statistics.h"
#include "app/system.h"
#include "mesh/mesh_arrays.h"

namespace varnel::meshops {

TextureMapping CurrentTextureMapping(const app::System& system) {
  return TextureMapping{system.panel.State(app::Button::TexMapp), system.view.texture_scale};
}

// The + 1 keeps the tolerance above zero at the lowest state: 0 gives 2.0, 3 gives 8.0.
float WeldTolerance(const app::ControlPanel& panel) {
  return static_cast<float>(panel.State(app::Button::SetApTol) + 1) * 2.0f;
}

WeldAxes WeldAxesOf(const app::ControlPanel& panel) {
  return panel.State(app::Button::ZRduCare) == 1 ? WeldAxes::XYZ : WeldAxes::XY;
}

void RunRemoveDeadTriangles(app::System& system) {
  CompactFaces(system.mesh, system.services);
  // Every face corner counts as a use, so dropping the dead faces first also frees the vertices
  // that only they named.
  RemoveUnusedVertices(system.mesh, system.services, system.mesh.vertices.data());
  RefreshDerived(system.mesh, system.services, CurrentTextureMapping(system), 0);
  // The marks are bits indexed by vertex and edge number; once the steps above have renumbered
  // these, old bits would describe other elements.
  mesh::ClearMeshMarks(system.mesh, system.panel);
  app::DrawStatistics(system);
}

void RunRemoveUnusedVertices(app::System& system) {
  RemoveUnusedVertices(system.mesh, system.services, system.mesh.vertices.data());
  CompactFaces(system.mesh, system.services);
  RefreshDerived(system.mesh, system.services, CurrentTextureMapping(system), 0);
}

bool RunRemoveRedundantVertices(app::System& system) {
  const std::uint32_t before = system.mesh.vertex_count;
  WeldScreenVertices(system.mesh, system.services, WeldTolerance(system.panel), WeldAxesOf(system.panel),
                     system.view.texture_area_first, system.view.texture_area_second);
  // An unchanged count means that no vertices were merged, so the refresh is skipped.
  if (system.mesh.vertex_count == before) return false;
  RefreshDerived(system.mesh, system.services, CurrentTextureMapping(system), 2);
  return true;
}

void RunTextureMapping(app::System& system) { ComputeTextureCoords(system.mesh, CurrentTextureMapping(system)); }

void RunTexturePlus(app::System& system) {
  // Planar coordinates are multiplied by the scale, so a smaller one spreads fewer texels over the
  // object and the texture looks larger. The two factors are not reciprocal: 255 goes to 204 with
  // plus, then to 244.8 with minus.
  system.view.texture_scale *= 0.8f;
  ComputeTextureCoords(system.mesh, CurrentTextureMapping(system));
}

void RunTextureMinus(app::System& system) {
  system.view.texture_scale *= 1.2f;
  ComputeTextureCoords(system.mesh, CurrentTextureMapping(system));
}

}  // namespace varnel::meshops
