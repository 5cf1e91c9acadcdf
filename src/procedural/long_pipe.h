// The long pipe: a tube swept along a curve the user edits in a view of its own. Its control
// points, segment and step counts live for the whole run; the editor's view positions and curve
// (a PipeProjection, kept with the frame's geometry) are recomputed every editor frame, and
// "calc" sweeps the curve of the last one.
#pragma once

#include <array>
#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "procedural/curve_evaluator.h"

namespace varnel::procedural {

inline constexpr std::size_t kPipeControlPoints = 520;
// The most curve points an editor frame makes: a B-spline of 3 x 16 + 1 windows of 20 steps.
inline constexpr std::size_t kPipeCurvePoints = 1024;
// Vertices per ring of the pipe's tube.
inline constexpr std::uint32_t kPipeRingSize = 9;
// V and F of the arrays the tube is swept into: room for the largest tube the options allow.
inline constexpr std::uint32_t kPipeVertexCapacity = 95500;
inline constexpr std::uint32_t kPipeFaceCapacity = 50000;

struct LongPipe {
  // PipeControlPoints in model space; element 0 is the origin unless moved. Shared with the
  // heart, which overwrites elements 0..200 (the fit of its coil takes element 0 along).
  std::array<math::Vec3, kPipeControlPoints> control_points{};
  std::uint32_t segments = 8;  // PipeSegments S: 2 << the state of "Lp segs cn"
  std::uint32_t steps = 12;    // PipeSteps: samples per segment, (state of "Lp quality" + 2) x 4
};

// What the last editor frame made of the pipe in its view: the view's, not the pipe's, so it
// lives with the frame's geometry.
struct PipeProjection {
  std::array<math::Vec3, kPipeControlPoints> screen_points{};  // PipeScreenPoints
  // The view transform and centre it was projected with (no inverse until the first editor
  // frame: a release then stores nothing).
  math::Mat3 view_transform;
  math::Vec3 centre;
  // The sampled curve, in view coordinates (pixels and depth).
  std::array<math::Vec3, kPipeCurvePoints> curve_points{};
  std::uint32_t curve_point_count = 0;
};

// MakePipeRing for the state of "Lp segs cn" (also the initial path at start-up): S = 2 << state
// (state 0..3), and elements 1 .. 3S + 4 evenly round the unit circle of the xy plane, element 1
// at (1, 0, 0); element 0 stays where it is.
void MakePipeRing(LongPipe& pipe, std::uint8_t segments_state);
// SetPipeSteps, the "Lp quality" command: PipeSteps = (state + 2) x 4 (state 0..3).
void SetPipeSteps(LongPipe& pipe, std::uint8_t quality_state);
// The "Long pipe" "edit" entry: FitUnitCube over elements 0 .. 3S.
void FitPipeControlPoints(LongPipe& pipe);

// The editor frame's projection into `out`: PipeScreenPoints[i] = PipeControlPoints[i] x
// view_transform + centre for i = 0 .. 3S + 3 (every point the curve windows reach), the
// transform and centre kept; when a handle is grabbed (selection = handle + 1, -1 for none) its
// entry moves by the displacement in x and y. Then the curve: Bezier with S + 1 windows or
// B-spline with 3S + 1, PipeSteps samples each, into curve_points.
void ProjectPipe(const LongPipe& pipe, PipeProjection& out, CurveBasis basis, const math::Mat3& view_transform,
                 const math::Vec3& centre, std::int32_t selection, math::Point16 displacement);
// The curve points the editor shows as dots: S x PipeSteps (Bezier) or (3S - 2) x PipeSteps.
std::uint32_t PipeDotCount(const LongPipe& pipe, CurveBasis basis);
// The rings "calc" sweeps: (S - 1) x PipeSteps (Bezier) or (3S - 2) x PipeSteps.
std::uint32_t PipeRingCount(const LongPipe& pipe, CurveBasis basis);
// The handles drawn and picked: elements 0 .. 3S.
inline std::uint32_t PipeHandleCount(const LongPipe& pipe) { return 3 * pipe.segments + 1; }

// The button release in the editor: the grabbed element (selection - 1) becomes its screen
// position of the last frame's projection, which holds the drag, less that frame's centre, times
// the inverse of its view transform. A selection that is not a handle, or a transform without an
// inverse, changes nothing.
void StorePipeControlPoint(LongPipe& pipe, const PipeProjection& projection, std::int32_t selection);

// "calc", the sweep: the MeshStore arrays released and obtained again for kPipeVertexCapacity
// vertices and kPipeFaceCapacity faces, then the tube of PipeRingCount rings of 9 vertices and
// the radius given (view pixels, like the curve) swept along the last editor frame's curve; V
// and F become the sweep's. A curve of fewer points than the sweep needs (no editor frame since
// the counts changed) is evaluated again from the last PipeScreenPoints first. The caller runs
// the refresh. Raises MemoryFailure when the arrays cannot be obtained.
void SweepPipe(const LongPipe& pipe, PipeProjection& projection, CurveBasis basis, float radius, mesh::MeshStore& mesh,
               platform::Memory& memory);

}  // namespace varnel::procedural
