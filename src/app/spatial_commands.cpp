// The spatial and visibility commands. Not built yet: each changes nothing.

#include "app/spatial_commands.h"

namespace varnel::app {

void RmInsFac(System&) {}
void MaCollEd(System&) {}
void SmInsEdg(System&) {}
void ClipFaces(System&) {}
void CropFront(System&) {}
void RayShdows(System&) {}
void MarkInVr(System&) {}
void FixNormV(System&) {}

}  // namespace varnel::app
