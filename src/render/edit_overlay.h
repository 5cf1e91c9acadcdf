// The mesh-edit overlay of "edit mesh.": a yellow 6 x 6 marker at every vertex, face centre or
// edge midpoint, with the element's index written into the PickBuffer under it, so that a left
// press on a marker selects that element. Frame thread, after the 3D render.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "procedural/edit_state.h"
#include "render/frame_input.h"
#include "render/marker_plan.h"
#include "render/overlay_planes.h"

namespace varnel::render {

inline constexpr std::uint32_t kEditMarkerColour = 0x00FFFF00u;

// What the markers are placed from: the centred screen positions, and per mode the rotated
// vertex normals ("vert" with culling), the faces ("face") or the EdgeList ("edge").
struct EditMarkerMesh {
  std::span<const math::Vec3> screen;
  std::span<const math::Vec3> rotated_vertex_normals;
  std::span<const mesh::Face> faces;
  std::span<const mesh::Edge> edge_list;
};

// DrawEditMarkers: in index order, so that the highest index wins where markers overlap, a 6 x 6
// square (columns x - 3 .. x + 2, rows y - 3 .. y + 2 around the rounded position) in
// kEditMarkerColour with the element's 0-based index in the PickBuffer:
//   "vert": every vertex, with culling on only those whose rotated normal z has its sign bit
//           set, when 5 <= x < W - 4 and 5 <= y < H - 4;
//   "face": every face's centroid (p0 + p1 + p2) / 3, no culling, same box;
//   "edge": every edge's midpoint (p0 + p1) / 2, when 6 <= x <= W - 4 and 6 <= y <= H - 4.
// Elements holding an index outside the screen positions are skipped; "off" draws nothing.
void DrawEditMarkers(const OverlayPlanes& planes, procedural::EditMode mode, bool culling, const EditMarkerMesh& mesh);
// Its two steps: the number of elements the mode marks, and their placing, out[i] for the
// elements begin .. end - 1 of a width x height view (drawn by DrawPlacedMarkers).
std::size_t EditMarkerCount(procedural::EditMode mode, const EditMarkerMesh& mesh);
void PlaceEditMarkers(int width, int height, procedural::EditMode mode, bool culling, const EditMarkerMesh& mesh,
                      std::span<PlacedMarker> out, std::size_t begin, std::size_t end);

// The frame's edit markers for frame.options.edit_mode ("culling" from the options), placed and
// drawn on the workers in tiles of rows (a MarkerPlan in the mesh-edit markers' own scratch);
// frame thread. FrameRender draws them last, having placed them beside its raster pass:
// PlanEditMarkers (frame thread, after the screen positions are final; false, with nothing
// planned, when the frame draws no edit markers), PlaceMarkerRanges (on any workers, beside other
// work), then DrawEditMarkers(frame, plan) (frame thread: what is not placed yet, then the tiles).
void DrawEditMarkers(const FrameInput& frame);
struct EditMarkerSource {
  EditMarkerMesh mesh;
  procedural::EditMode mode = procedural::EditMode::Off;
  bool culling = false;
  int width = 0, height = 0;
  std::size_t Count() const { return EditMarkerCount(mode, mesh); }
  void Place(std::span<PlacedMarker> out, std::size_t begin, std::size_t end) const {
    PlaceEditMarkers(width, height, mode, culling, mesh, out, begin, end);
  }
};
using EditMarkerPlan = MarkerPlan<EditMarkerSource>;
bool PlanEditMarkers(const FrameInput& frame, EditMarkerPlan& plan);
void DrawEditMarkers(const FrameInput& frame, EditMarkerPlan& plan);

}  // namespace varnel::render
