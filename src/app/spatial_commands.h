// The commands of the spatial and visibility queries: collided edges and their smoothing, the
// ray-cast shadow picture, inside faces, the front crop, clipping, inside vertices and the
// orientation repair. Each runs its command sequence on the main thread, between frames.
#pragma once

namespace varnel::app {

struct System;

// Each with its button; the steps are the meshops routines of those names.
// "Rm ins fac": RemoveInsideFaces, RemoveUnusedVertices, RebuildDerived.
void RemoveInsideFaces(System& system);
// "Ma Coll Ed": the CollidedEdgeMarks released; if "on": new marks, DetectCollidedEdges, statistics.
void MarkCollidedEdges(System& system);
// "Sm ins edg": SmoothInsideEdges, RefreshDerived.
void SmoothInsideEdges(System& system);
// "Clip faces": ClipFaces, RemoveUnusedVertices, RebuildDerived, RemoveUnusedVertices.
void ClipFaces(System& system);
// "Crop front": FitUnitCube on ScreenVertices, CropFront, RemoveUnusedVertices, RebuildDerived.
void CropFront(System& system);
// "Ray shdows": RayShadowCommand with the button's state.
void CastRayShadows(System& system);
// "Mark in vr": if "on": MarkInsideVertices into new InsideVertexMarks, statistics.
void MarkInsideVertices(System& system);
// "fix norm V": FixOrientation, RefreshDerived keeping the EdgeList.
void FixOrientation(System& system);

}  // namespace varnel::app
