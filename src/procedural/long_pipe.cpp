// The long pipe: its start-up ring, the editor's projection and curve, the stored drags and the
// tube of "calc".

#include "procedural/long_pipe.h"

#include <algorithm>
#include <span>

#include "math/vector_ops.h"
#include "mesh/mesh_arrays.h"
#include "meshops/refresh.h"
#include "procedural/ring_generator.h"
#include "procedural/tube_sweep.h"

namespace varnel::procedural {
namespace {

// The curve windows of an editor frame: S + 1 Bezier pieces, or 3S + 1 B-spline windows.
std::uint32_t CurveWindows(const LongPipe& pipe, CurveBasis basis) {
  // For S = 8 this is 9 Bezier pieces or 25 B-spline windows; both reach the same 28 control
  // points.
  return basis == CurveBasis::Bezier ? pipe.segments + 1 : 3 * pipe.segments + 1;
}

// Reads only the screen points, so a drag already added to them bends the curve.
void EvaluatePipeCurve(const LongPipe& pipe, PipeProjection& out, CurveBasis basis) {
  out.curve_point_count = static_cast<std::uint32_t>(
      EvaluateCurve(out.screen_points, basis, CurveWindows(pipe, basis), pipe.steps, out.curve_points));
}

// The highest segments state and steps state: S = 16 and 20 steps.
constexpr std::uint8_t kMaxSegmentsState = 3;
constexpr std::uint8_t kMaxQualityState = 3;

// Every element a frame reaches stays inside the arrays, also for the largest S and PipeSteps.
static_assert(3 * (2u << kMaxSegmentsState) + 4 < kPipeControlPoints);
// The B-spline is the larger case: 49 windows of 20 steps make 980 points.
static_assert((3 * (2u << kMaxSegmentsState) + 1) * ((kMaxQualityState + 2) * 4) <= kPipeCurvePoints);

}  // namespace

void MakePipeRing(LongPipe& pipe, std::uint8_t segments_state) {
  pipe.segments = 2u << std::min(segments_state, kMaxSegmentsState);
  // Null means no jitter. S = 8 gives 28 points, a step of pi / 14 and one full turn.
  MakeRing(std::span<math::Vec3>(pipe.control_points).subspan(1, 3 * pipe.segments + 4), nullptr);
}

void SetPipeSteps(LongPipe& pipe, std::uint8_t quality_state) {
  pipe.steps = (static_cast<std::uint32_t>(std::min(quality_state, kMaxQualityState)) + 2) * 4;
}

void FitPipeControlPoints(LongPipe& pipe) { meshops::FitUnitCube(pipe.control_points.data(), 3 * pipe.segments + 1); }

void ProjectPipe(const LongPipe& pipe, PipeProjection& out, CurveBasis basis, const math::Mat3& view_transform,
                 const math::Vec3& centre, std::int32_t selection, math::Point16 displacement) {
  // Kept so that a later release is undone with the view the points were projected with.
  out.view_transform = view_transform;
  out.centre = centre;
  const std::size_t reached = CurveControlsNeeded(basis, CurveWindows(pipe, basis));
  math::TransformArray(view_transform, pipe.control_points.data(), out.screen_points.data(), reached);
  for (std::size_t i = 0; i < reached; ++i) {
    math::Vec3& p = out.screen_points[i];
    p = {p.x + centre.x, p.y + centre.y, p.z + centre.z};
  }
  // The sign is tested before the cast, which would turn -1 into a huge index. Only the screen
  // copy moves here; the control point changes in StorePipeControlPoint.
  if (selection >= 1 && static_cast<std::uint32_t>(selection) <= PipeHandleCount(pipe)) {
    math::Vec3& p = out.screen_points[static_cast<std::size_t>(selection - 1)];
    p.x += static_cast<float>(displacement.x);
    p.y += static_cast<float>(displacement.y);
  }
  EvaluatePipeCurve(pipe, out, basis);
}

std::uint32_t PipeDotCount(const LongPipe& pipe, CurveBasis basis) {
  // S = 8 with 12 steps shows 96 Bezier dots or 264 B-spline dots, fewer than the 108 or 300
  // points evaluated.
  return (basis == CurveBasis::Bezier ? pipe.segments : 3 * pipe.segments - 2) * pipe.steps;
}

std::uint32_t PipeRingCount(const LongPipe& pipe, CurveBasis basis) {
  // MakePipeRing sets S to at least 2, so neither subtraction wraps below zero.
  return (basis == CurveBasis::Bezier ? pipe.segments - 1 : 3 * pipe.segments - 2) * pipe.steps;
}

void StorePipeControlPoint(LongPipe& pipe, const PipeProjection& projection, std::int32_t selection) {
  if (selection < 1 || static_cast<std::uint32_t>(selection) > PipeHandleCount(pipe)) return;
  math::Mat3 inverse;
  if (!math::InverseMat3(projection.view_transform, inverse)) return;
  const auto i = static_cast<std::size_t>(selection - 1);
  // Undoes ProjectPipe in reverse order: the centre was added last, so it comes off before the
  // inverse is applied.
  pipe.control_points[i] = math::Transform(inverse, math::Subtract(projection.screen_points[i], projection.centre));
}

void SweepPipe(const LongPipe& pipe, PipeProjection& projection, CurveBasis basis, float radius, mesh::MeshStore& mesh,
               platform::Memory& memory) {
  const std::uint32_t rings = PipeRingCount(pipe, basis);
  // Ring k reads points k + 1 and k + 2, hence the two extra. If the steps went from 8 to 20 since
  // the last frame, a Bezier curve with S = 8 holds 72 points while 142 are needed; evaluating
  // again makes 180.
  if (projection.curve_point_count < rings + 2) EvaluatePipeCurve(pipe, projection, basis);
  mesh::ReleaseMeshArrays(mesh, false);
  // The counts hold the capacity while the arrays are obtained and become the real totals after
  // the sweep. The largest tube, 920 rings, takes 8280 vertices and 16524 faces.
  mesh.vertex_count = kPipeVertexCapacity;
  mesh.face_count = kPipeFaceCapacity;
  mesh::AllocateMeshArrays(mesh, memory, mesh::MeshAllocation::Fresh);
  // Cut to the evaluated points, so leftovers of a longer curve further up the array are not
  // swept.
  const std::span<const math::Vec3> curve = std::span<const math::Vec3>(projection.curve_points).first(projection.curve_point_count);
  const SweepCounts counts = SweepTube(curve, rings, kPipeRingSize, radius, {mesh.vertices.data(), kPipeVertexCapacity},
                                       {mesh.faces.data(), kPipeFaceCapacity});
  mesh.vertex_count = counts.vertex_count;
  mesh.face_count = counts.face_count;
}

}  // namespace varnel::procedural
