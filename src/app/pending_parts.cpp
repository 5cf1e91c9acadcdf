// Steps of Parts not built yet. Each does nothing for now.

#include "app/pending_parts.h"

namespace varnel::app {

void ConvertPatchIndexTables(System&) {}
void BuildLongPipeInitialPath(System&) {}
void FillFurLayers(System&) {}
void DrawHandleCanvas(System&) {}
void DrawLongPipeEditor(System&) {}
void DrawEditMarkers(System&) {}
void BuildHeartObject(System&) {}
void BuildTetrahedronObject(System&) {}

}  // namespace varnel::app
