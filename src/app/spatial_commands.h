// The commands of the spatial and visibility queries: collided edges and their smoothing, the
// ray-cast shadow picture, inside faces, the front crop, clipping, inside vertices and the
// orientation repair. Each runs its command sequence on the main thread, between frames.
#pragma once

namespace varnel::app {

struct System;

void RmInsFac(System& system);   // RemoveInsideFaces, RemoveUnusedVertices, RebuildDerived
void MaCollEd(System& system);   // the CollidedEdgeMarks released; if "on": new marks, DetectCollidedEdges, statistics
void SmInsEdg(System& system);   // SmoothInsideEdges, RefreshDerived
void ClipFaces(System& system);  // ClipFaces, RemoveUnusedVertices, RebuildDerived, RemoveUnusedVertices
void CropFront(System& system);  // FitUnitCube on ScreenVertices, CropFront, RemoveUnusedVertices, RebuildDerived
void RayShdows(System& system);  // RayShadowCommand with the state of "Ray shdows"
void MarkInVr(System& system);   // if "on": MarkInsideVertices into new InsideVertexMarks, statistics
void FixNormV(System& system);   // FixOrientation, RefreshDerived keeping the EdgeList

}  // namespace varnel::app
