// The Bezier patch objects of "bezier sr.": the teapot, teacup and teaspoon patch sets, their
// control points (changed by fits and drags, kept for the whole run), the screen positions the
// frame gives them (kept with the frame's geometry), the tessellation into one welded mesh and the
// control-point drag.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "meshops/refresh.h"
#include "platform/services.h"
#include "procedural/edit_state.h"

namespace varnel::procedural {

// Sixteen control-point indices of one patch, a 4 x 4 net row by row (slot 4r + c).
using PatchIndices = std::array<std::uint16_t, 16>;

// One PatchSet: its patches and control points within the tables of all three.
struct PatchSet {
  std::uint16_t first_patch = 0, patch_count = 0;
  std::uint16_t first_point = 0, point_count = 0;
};
// The sets in the order of the "bezier sr." states 1 "pot", 2 "cup", 3 "spoo".
inline constexpr std::array<PatchSet, 3> kPatchSets = {{
    {0, 32, 0, 306},    // teapot
    {32, 26, 306, 251},  // teacup
    {58, 16, 557, 256},  // teaspoon
}};
inline constexpr std::size_t kPatchCount = 74;           // patches of the three sets
inline constexpr std::size_t kPatchSetPointCount = 813;  // control points of the three sets
inline constexpr std::size_t kMaxControlPoints = 306;    // the teapot's, the largest set

// The tessellation of one patch: nu x nv quads of two triangles.
inline constexpr std::uint32_t kPatchSteps = 8;
inline constexpr std::uint32_t kPatchVertices = (kPatchSteps + 1) * (kPatchSteps + 1);  // 81
inline constexpr std::uint32_t kPatchFaces = 2 * kPatchSteps * kPatchSteps;             // 128
// V = F = this for the arrays a patch object is built in (every set fits).
inline constexpr std::uint32_t kPatchObjectCapacity = 20000;
// Welding distance of the patch borders, on the x, y and z of the fitted control points.
inline constexpr float kPatchWeldTolerance = 0.0009f;

struct BezierPatches {
  BezierPatches() = default;
  // patch_table points into this object's own index_tables.
  BezierPatches(const BezierPatches&) = delete;
  BezierPatches& operator=(const BezierPatches&) = delete;

  // The PatchTables of the three sets with 0-based indices, set after set (ConvertPatchIndexTables).
  std::array<PatchIndices, kPatchCount> index_tables{};
  // The ControlPoints of the three sets, set after set: the published values until fitted and
  // dragged. Each set keeps its own changes for the whole run: the shown set's are worked on in
  // control_points and put back here when another set is chosen.
  std::array<math::Vec3, kPatchSetPointCount> set_points{};

  // The chosen set (a state of "bezier sr."; 0 while no patch object is shown), a view of its
  // PatchTable, and its ControlPoints (the first control_point_count entries).
  std::uint8_t chosen = 0;
  std::span<const PatchIndices> patch_table;
  std::array<math::Vec3, kMaxControlPoints> control_points{};
  std::uint32_t control_point_count = 0;
};

// ScreenControlPoints of the chosen set, made by every frame that shows a set
// (render::TransformControlPoints), and the ViewTransform they were made with (no inverse until
// the first such frame: a drag then moves nothing). The view's, not the set's: they live with the
// frame's geometry.
struct ScreenControlPoints {
  std::array<math::Vec3, kMaxControlPoints> points{};
  math::Mat3 transform;
};

// Start-up: the published tables, counted from 1, turned into 0-based indices once, and the
// published control points loaded. No set is chosen.
void ConvertPatchIndexTables(BezierPatches& patches);

// The set of a "bezier sr." state 1..3 becomes the chosen one: the control points of the set shown
// so far go back to set_points, and the new set's are taken from there, its table viewed. 0, or a
// state past the sets, chooses none.
void SelectPatchSet(BezierPatches& patches, std::uint8_t state);

struct TessellationCounts {
  std::uint32_t vertex_count = 0;
  std::uint32_t face_count = 0;
};
// TessellatePatch: vertex i (nu + 1) + j (i = 0..nv, j = 0..nu) = sum over r, c of
// B_r(t) B_c(s) net[4r + c], s = i / nv along each row of the net and t = j / nu across the rows,
// with the cubic Bernstein weights B0 = (1 - u)^3, B1 = 3u(1 - u)^2, B2 = 3u^2(1 - u), B3 = u^3
// (each row worked with CubicBezierPoint at s, then the four results at t: a net of equal points
// gives that point exactly, and a patch corner is its net corner); then for i < nv, j < nu and
// a = i (nu + 1) + j the faces (a, a + nu + 1, a + 1) and (a + nu + 1, a + nu + 2, a + 1),
// numbered from 0. vertices_out must hold (nu + 1)(nv + 1)
// points and faces_out, unless empty (then no faces are written), 2 nu nv faces; nu, nv >= 1.
// Returns those two counts.
TessellationCounts TessellatePatch(std::span<const math::Vec3, 16> net, std::uint32_t nu, std::uint32_t nv,
                                   std::span<math::Vec3> vertices_out, std::span<mesh::Face> faces_out);

// The control point a drag holds, and where it holds it (index -1: none).
struct DraggedPoint {
  std::int32_t index = -1;
  math::Vec3 position;
};

// The drag's point: when the drag is active on a control point of the chosen set, its screen
// position (ControlPoints x ViewTransform + centre) moved by (current - start) in x and y, less
// the centre, times the inverse of the ViewTransform of the last frame (screen.transform): the
// control point plus the displacement taken back through the inverse, so that its image follows
// the mouse in the view plane. It is worked from the control point itself, not from its
// ScreenControlPoints entry, which the overlay moves by the same displacement for its marker
// while the drag lasts. A transform without an inverse (zoom 0) leaves the point where it is. An
// inactive drag, or one whose index is not a control point of the set, holds none.
DraggedPoint DraggedControlPoint(const BezierPatches& patches, const ScreenControlPoints& screen,
                                 const BezierDrag& drag);

// The chosen set's patches gathered (the dragged point in place of its control point) and
// tessellated 8 x 8 in order into the output, 81 vertices and 128 faces per patch, the faces of
// patch p offset by 81 p. The output must hold kPatchObjectCapacity vertices and faces.
TessellationCounts TessellatePatchSet(const BezierPatches& patches, const DraggedPoint& dragged,
                                      std::span<math::Vec3> vertices_out, std::span<mesh::Face> faces_out);

// PatchRebuild: the current object becomes the chosen set's surface: TessellatePatchSet into
// Vertices and Faces (obtained again for kPatchObjectCapacity when they are missing or smaller,
// as after another object was loaded), the borders welded on x, y and z within
// kPatchWeldTolerance, the unused vertices dropped, then the full RefreshDerived (which also drops
// the faces the weld made degenerate, where a row of a net is one point). Nothing happens
// while no set is chosen. Command thread; raises MemoryFailure when memory cannot be had.
void PatchRebuild(BezierPatches& patches, const DraggedPoint& dragged, mesh::MeshStore& mesh, platform::Services& services,
                  const meshops::TextureMapping& mapping);

// ChoosePatchSet for a state 1..3 of "bezier sr.": the set chosen, the MeshStore arrays obtained
// afresh for kPatchObjectCapacity vertices and faces, the set's ControlPoints fitted into the
// unit cube, and PatchRebuild without a drag. (State 0, and the marks and the NextObject, are
// the caller's: they rebuild the ordinary object.)
void ChoosePatchSet(BezierPatches& patches, std::uint8_t state, mesh::MeshStore& mesh, platform::Services& services,
                    const meshops::TextureMapping& mapping);

// A button press in the view with `picked` the PickBuffer value under the cursor (client
// position `cursor`): starts a drag on that control point when no drag is active, a set is
// chosen and the value is one of its control-point indices. Returns whether a drag started.
bool StartControlPointDrag(const BezierPatches& patches, BezierDrag& drag, std::uint32_t picked, math::Point16 cursor);

// The button release: the dragged point's position (with the last displacement) stored into its
// ControlPoints entry, and the drag ended with both positions zeroed. The mesh is not rebuilt:
// it already shows the last position.
void EndControlPointDrag(BezierPatches& patches, const ScreenControlPoints& screen, BezierDrag& drag);

}  // namespace varnel::procedural
