// The mesh clean-up and texture commands of the panel, as the sequences the command dispatch
// runs: each reads its options from the panel and the view state and ends with its refresh.
#pragma once

#include "app/control_panel.h"
#include "meshops/cleanup.h"
#include "meshops/refresh.h"

namespace varnel::app {
struct System;
}

namespace varnel::meshops {

// The state of "tex. mapp." with the texture scale of the view.
TextureMapping CurrentTextureMapping(const app::System& system);
// The weld tolerance of "set ap tol": 2 x the number on its label (state + 1), 2.0 .. 24.0.
float WeldTolerance(const app::ControlPanel& panel);
// "Z rdu care": x, y and z when "on", else x and y.
WeldAxes WeldAxesOf(const app::ControlPanel& panel);

// "Rm dead tr": CompactFaces, RemoveUnusedVertices, RefreshDerived mode 0, ClearMeshMarks,
// DrawStatistics.
void RunRemoveDeadTriangles(app::System& system);
// "Rm unu ver": RemoveUnusedVertices, CompactFaces, RefreshDerived mode 0.
void RunRemoveUnusedVertices(app::System& system);
// "Rm red ver": WeldScreenVertices with the tolerance, axes and TextureArea; RefreshDerived
// mode 2 only when V changed. Returns whether it changed.
bool RunRemoveRedundantVertices(app::System& system);
// "tex. mapp.": ComputeTextureCoords with the new state and the texture scale.
void RunTextureMapping(app::System& system);
// "tex +" and "tex -": the texture scale times 0.8 or 1.2, then ComputeTextureCoords.
void RunTexturePlus(app::System& system);
void RunTextureMinus(app::System& system);

}  // namespace varnel::meshops
