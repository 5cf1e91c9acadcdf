// Tessellation, the inside-vertex face commands, crack removal, displacement and series
// duplication: the options read from the panel and the view, the mesh steps, the marks cleared and
// the statistics redrawn where the sequences say so.

#include "app/tessellation_commands.h"

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/object_loading.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/split_sequence.h"
#include "app/statistics.h"
#include "app/system.h"
#include "meshops/cleanup.h"
#include "meshops/displace.h"
#include "meshops/inside_vertex_faces.h"
#include "meshops/make_series.h"
#include "meshops/refresh.h"
#include "meshops/remove_cracks.h"
#include "meshops/tessellate.h"

namespace varnel::app {
namespace {

// The split works on the object as the last frame showed it, with the matrices that frame made
// its screen positions with (the angles have moved on since, by the frame's rotation step).
meshops::TessellateOptions SplitOptions(System& s, meshops::SplitMode mode) {
  const render::FrameGeometry& seen = CurrentFrameGeometry(s);
  meshops::TessellateOptions o;
  o.mode = mode;
  o.area_only = Option<TessellationTarget>(s.panel) == TessellationTarget::TargetArea;
  o.area_first = s.view.texture_area_first;
  o.area_second = s.view.texture_area_second;
  o.positive_only = Option<FacingScope>(s.panel) == FacingScope::Positive;
  o.screen_vertices = seen.ScreenVertices();
  o.rotated_face_normals = seen.RotatedFaceNormals();
  o.view_transform = seen.stamp.matrices.view_transform;
  o.view_centre_x = s.layout.view_centre_x;
  o.view_centre_y = s.layout.view_centre_y;
  return o;
}

void RunSplit(System& s, meshops::SplitMode mode) {
  RunSplitSequence(s.mesh, s.services, SplitOptions(s, mode), CurrentTextureMapping(s));
}

}  // namespace

void DisplaceObject(System& s) {
  meshops::DisplaceOptions options{s.images.main_texture.data(), s.view.displacement_factor, s.view.colour_key,
                                   Option<FacingScope>(s.panel) == FacingScope::Positive, {}};
  // The side facing the viewer is the one the last frame showed.
  if (options.positive_only) options.rotated_vertex_normals = CurrentFrameGeometry(s).RotatedVertexNormals();
  meshops::Displace(s.mesh, s.services, options);
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::KeepEdgeList);
}

void TessellateObject(System& s) { RunSplit(s, meshops::SplitMode::Whole); }

void TessellateAtInsideVertices(System& s) {
  // The split works where inside vertices meet collided edges: without both marks there is
  // nothing to refine.
  if (!s.mesh.inside_vertex_marks || !s.mesh.collided_edge_marks) return;
  RunSplit(s, meshops::SplitMode::InsideVertex);
  ClearMarks(s);
  DrawStatistics(s);
  DrawControlPanel(s, true);
}

void RemoveInsideVertexFaces(System& s) {
  if (!s.panel.IsOn(Button::MaCollEd) || !s.panel.IsOn(Button::MarkInVr)) return;
  meshops::RemoveInsideVertexFaces(s.mesh, s.services);
  meshops::RemoveUnusedVertices(s.mesh, s.services, nullptr);
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::Full);
  ClearMarks(s);
  DrawStatistics(s);
}

void RemoveCracks(System& s) {
  ClearMarks(s);
  meshops::RemoveCracks(s.mesh, s.services);
  meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
  DrawStatistics(s);
  DrawControlPanel(s, true);
}

void MakeSeries(System& s) {
  const render::FrameGeometry& seen = CurrentFrameGeometry(s);
  const float spacing = meshops::SeriesSpacing(static_cast<std::uint8_t>(ToleranceIndex(s.panel)), s.view.zoom_factor);
  if (meshops::MakeSeries(s.mesh, s.services, seen.ScreenVertices(), spacing)) {
    // The copies are made from the view's positions: the object's units follow the view's turn,
    // zoom and centring.
    math::Mat3 view_transform = seen.stamp.matrices.view_rotation;
    for (float& m : view_transform.m) m *= s.view.zoom_factor;
    s.mesh.file_units.ComposeTransform(view_transform, s.view.zoom_factor,
                                       {static_cast<float>(s.layout.view_centre_x),
                                        static_cast<float>(s.layout.view_centre_y), 0});
  }
  meshops::RebuildDerived(s.mesh, s.services, CurrentTextureMapping(s));
}

}  // namespace varnel::app
