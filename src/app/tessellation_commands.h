// The commands that grow or reshape the object: tessellation, the inside-vertex face commands,
// crack removal, displacement and series duplication. Each runs its command sequence on the main
// thread, between frames.
#pragma once

namespace varnel::app {

struct System;

void DoDispl(System& system);   // Displace, RefreshDerived keeping the EdgeList
void DoTriang(System& system);  // Tessellate (whole split) and its rebuild or partial sequence
void TesTivIe(System& system);  // only with both marks: Tessellate (inside-vertex mode) and its sequence
void RmTivNie(System& system);  // only with "Ma Coll Ed" and "Mark in vr" on: RemoveInsideVertexFaces and its sequence
void RmCracks(System& system);  // ClearMeshMarks, RemoveCracks, RebuildDerived, statistics, the panel
void MakeSerie(System& system); // MakeSeries, RebuildDerived

}  // namespace varnel::app
