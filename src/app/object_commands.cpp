// The procedural objects' commands and drag steps: the Bezier tea set ("bezier sr.", the
// control-point drag) and the long pipe ("Long pipe", "Lp segs cn", "Lp quality", the editor's
// stored drag).

#include "app/object_commands.h"

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/object_loading.h"
#include "app/options.h"
#include "app/statistics.h"
#include "app/system.h"
#include "meshops/refresh.h"
#include "procedural/bezier_patches.h"
#include "procedural/long_pipe.h"

namespace varnel::app {
namespace {

procedural::CurveBasis PipeBasis(const ControlPanel& panel) {
  return Option<PipeCurve>(panel) == PipeCurve::BSpline ? procedural::CurveBasis::BSpline
                                                         : procedural::CurveBasis::Bezier;
}

// The "calc" sweep: the tube of the editor's last curve becomes the current object. The appended
// NextObject goes with the arrays it lived in, so its counts are dropped too (left standing, the
// handle edits would move the tube's last vertices).
void SweepPipeIntoObject(System& s) {
  ForgetMarksAndNextObject(s);
  // The radius steps with "set ap tol", in view pixels like the curve: its first state gives 0.
  const float radius = 6.0f * static_cast<float>(ToleranceIndex(s.panel));
  procedural::SweepPipe(s.pipe, s.frame_geometry.pipe, PipeBasis(s.panel), radius, s.mesh, s.memory);
  meshops::RefreshDerived(s.mesh, s.services, CurrentTextureMapping(s), meshops::RefreshMode::Full);
  DrawStatistics(s);
}

}  // namespace

void ChooseBezierSet(System& s) {
  ForgetMarksAndNextObject(s);
  const BezierSet set = Option<BezierSet>(s.panel);
  if (set == BezierSet::Off) {
    s.edit.edit_selection = -1;
    s.edit.bezier_drag = {};
    procedural::SelectPatchSet(s.bezier, 0);
    BuildCurrentObject(s);
    return;
  }
  procedural::ChoosePatchSet(s.bezier, static_cast<std::uint8_t>(set), s.mesh, s.services, CurrentTextureMapping(s));
}

void LongPipeEditOrCalc(System& s) {
  switch (Option<LongPipeMode>(s.panel)) {
    case LongPipeMode::Edit: procedural::FitPipeControlPoints(s.pipe); break;
    case LongPipeMode::Calc: SweepPipeIntoObject(s); break;
    case LongPipeMode::Off: break;  // the command table's own: BuildCurrentObject
  }
}

void SetPipeSegments(System& s) { procedural::MakePipeRing(s.pipe, PipeSegmentsState(s.panel)); }

void SetPipeQuality(System& s) { procedural::SetPipeSteps(s.pipe, PipeQualityState(s.panel)); }

void PatchRebuild(System& s) {
  const procedural::DraggedPoint dragged =
      procedural::DraggedControlPoint(s.bezier, s.frame_geometry.control_points, s.edit.bezier_drag);
  procedural::PatchRebuild(s.bezier, dragged, s.mesh, s.services, CurrentTextureMapping(s));
  ObjectChanged(s);
}

void StoreDraggedControlPoint(System& s) {
  procedural::EndControlPointDrag(s.bezier, s.frame_geometry.control_points, s.edit.bezier_drag);
}

void StorePipeControlPoint(System& s) {
  procedural::StorePipeControlPoint(s.pipe, s.frame_geometry.pipe, s.edit.edit_selection);
}

}  // namespace varnel::app
