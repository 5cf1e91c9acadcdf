// The commands and drag steps of the procedural objects: the Bezier tea set and its control-point
// drags, the long pipe's editor and sweep. Main thread, between frames (the drag steps from the
// window procedure).
#pragma once

namespace varnel::app {

struct System;

void ChooseBezierSet(System& system);     // "bezier sr.": ChoosePatchSet with its state
void LongPipeEditOrCalc(System& system);  // "edit": fit the pipe's control points; "calc": sweep the tube
void SetPipeSegments(System& system);     // "Lp segs cn": MakePipeRing for the new segment count
void SetPipeQuality(System& system);      // "Lp quality": SetPipeSteps, samples per segment = (state + 2) x 4

void PatchRebuild(System& system);              // the mesh rebuilt with the dragged control point
void StoreDraggedControlPoint(System& system);  // the dragged control point kept on release
void StorePipeControlPoint(System& system);     // the grabbed pipe control point kept on release

}  // namespace varnel::app
