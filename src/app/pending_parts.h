// The steps of Parts that are not built yet, in one place: each is called where the system needs
// it and does nothing until its Part lands, when it moves to that Part's own file.
#pragma once

namespace varnel::app {

struct System;

void ConvertPatchIndexTables(System& system);   // Bezier patch objects: 1-based tables to 0-based
void BuildLongPipeInitialPath(System& system);  // long pipe: the initial path
void FillFurLayers(System& system);             // fur: nine 512 x 512 layers
void DrawHandleCanvas(System& system);          // handle canvas: rows 590..989 of the panel
void DrawLongPipeEditor(System& system);        // long pipe: the editor view instead of the object
void DrawEditMarkers(System& system);           // mesh edit overlay
void BuildHeartObject(System& system);          // built-in objects: the heart with its thorn coil
void BuildTetrahedronObject(System& system);    // built-in objects: the tetrahedron

}  // namespace varnel::app
