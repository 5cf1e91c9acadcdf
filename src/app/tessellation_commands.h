// The commands that grow or reshape the object: tessellation, the inside-vertex face commands,
// crack removal, displacement and series duplication. Each runs its command sequence on the main
// thread, between frames.
#pragma once

namespace varnel::app {

struct System;

// Each with its button; the steps are the meshops routines of those names.
// "do displ.": Displace, RefreshDerived keeping the EdgeList.
void DisplaceObject(System& system);
// "do triang.": Tessellate (whole split) and its rebuild or partial sequence.
void TessellateObject(System& system);
// "Tes TIV IE", only with both marks: Tessellate (inside-vertex mode) and its sequence.
void TessellateAtInsideVertices(System& system);
// "Rm TIV NIE", only with "Ma Coll Ed" and "Mark in vr" on: RemoveInsideVertexFaces and its sequence.
void RemoveInsideVertexFaces(System& system);
// "Rm cracks": ClearMeshMarks, RemoveCracks, RebuildDerived, statistics, the panel.
void RemoveCracks(System& system);
// "make serie": MakeSeries, RebuildDerived.
void MakeSeries(System& system);

}  // namespace varnel::app
