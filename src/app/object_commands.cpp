// The procedural objects' commands and drag steps. Not built yet: each changes nothing.

#include "app/object_commands.h"

namespace varnel::app {

void BezierSr(System&) {}
void LongPipeEditOrCalc(System&) {}
void LpSegsCn(System&) {}
void LpQuality(System&) {}

void PatchRebuild(System&) {}
void StoreDraggedControlPoint(System&) {}
void StorePipeControlPoint(System&) {}

}  // namespace varnel::app
