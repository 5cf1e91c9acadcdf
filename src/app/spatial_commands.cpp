// The spatial and visibility commands: their sequences on the main thread, between frames.

#include "app/spatial_commands.h"

#include <algorithm>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/object_loading.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/statistics.h"
#include "app/system.h"
#include "mesh/mesh_store_arrays.h"
#include "meshops/cleanup.h"
#include "meshops/clip_faces.h"
#include "meshops/collided_edges.h"
#include "meshops/refresh.h"
#include "render/frame_render.h"
#include "render/visibility_views.h"

namespace varnel::app {

namespace {

// The rebuild after faces were removed. The marks describe the EdgeList and the vertices as
// they were, which the rebuild renumbers: they go (and their buttons switch off, shown on the
// panel at once) rather than mark other edges and vertices than the ones they were found on.
void RebuildAfterRemoval(System& s) {
  meshops::RemoveUnusedVertices(s.mesh, s.services, s.mesh.vertices.data());
  meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
  ClearMarks(s);
  DrawStatistics(s);
  DrawControlPanel(s, true);
}

}  // namespace

void RemoveInsideFaces(System& s) {
  // A pass that finds nothing to remove leaves the object as it was.
  if (!render::RemoveInsideFaces(s.mesh, s.services, s.sin_cos, s.layout.processor_count)) return;
  RebuildAfterRemoval(s);
}

void MarkCollidedEdges(System& s) {
  s.mesh.collided_edge_marks.reset();
  s.mesh.collided_edge_count = 0;
  if (s.panel.IsOn(Button::MaCollEd)) {
    s.mesh.collided_edge_marks = s.memory.Obtain<std::uint8_t>(s.mesh.edge_count / 8 + 32);
    meshops::DetectCollidedEdges(s.mesh, s.services);
  }
  DrawStatistics(s);
}

void SmoothInsideEdges(System& s) {
  // Without collided edges nothing moves, and the object stays exactly as it was.
  if (!meshops::SmoothInsideEdges(s.mesh, s.services)) return;
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::Full);
}

void ClipFaces(System& s) {
  const std::span<const math::Vec3> screen = CurrentFrameGeometry(s).ScreenVertices();
  if (!meshops::ClipFaces(s.mesh, screen, s.view.texture_area_first, s.view.texture_area_second)) return;
  // The rebuild's chunk detection drops the vertices left unused, so a second removal after it
  // finds none.
  RebuildAfterRemoval(s);
}

void CropFront(System& s) {
  // The crop looks at the object as the last frame showed it (a copy: the fit must not move the
  // frame's own); an object the frame cannot draw gives nothing to look at.
  const std::span<const math::Vec3> seen = CurrentFrameGeometry(s).ScreenVertices();
  if (seen.empty() || seen.size() != s.mesh.vertex_count) return;
  platform::Block<math::Vec3> positions = s.memory.ObtainElements<math::Vec3>(seen.size(), mesh::kVertexSpareBytes);
  std::copy(seen.begin(), seen.end(), positions.data());
  meshops::FitUnitCube(positions.data(), s.mesh.vertex_count);
  if (!render::CropFront(s.mesh, s.services, {positions.data(), seen.size()}, s.sin_cos, s.layout.processor_count))
    return;
  RebuildAfterRemoval(s);
}

void CastRayShadows(System& s) {
  // Off: the frames simply resume.
  if (!s.panel.IsOn(Button::RayShdows)) return;
  s.progress.Message("Calculating ray casted shadows ..");
  s.view.ray_cast_frame = true;
  try {
    render::FrameRender(FrameInputOf(s));
  } catch (...) {
    s.view.ray_cast_frame = false;
    throw;
  }
  s.view.ray_cast_frame = false;
  // The picture stays on screen while the button is on: the main loop runs no frames.
  s.platform.StretchBlit(View(s.arena.color_buffer, s.display.view_header), 0, TopBandRows(s.layout),
                         s.layout.view_width, s.layout.view_height);
  s.progress.Clear();
  s.progress.Message("Ray casted shadows");
}

void MarkInsideVertices(System& s) {
  // Switching the button off keeps the marks.
  if (!s.panel.IsOn(Button::MarkInVr)) return;
  s.mesh.inside_vertex_marks.reset();
  render::MarkInsideVertices(s.mesh, s.services, s.sin_cos, s.layout.processor_count);
  DrawStatistics(s);
}

void FixOrientation(System& s) {
  // Any source of three uniform angles serves; the system's generator keeps seeded runs
  // repeatable.
  const auto a = static_cast<math::AngleIndex>(s.rng(0, 256));
  const auto b = static_cast<math::AngleIndex>(s.rng(0, 256));
  const auto c = static_cast<math::AngleIndex>(s.rng(0, 256));
  if (render::FixOrientation(s.mesh, s.services, s.sin_cos, {a, b, c}) == 0) return;
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::KeepEdgeList);
}

}  // namespace varnel::app
