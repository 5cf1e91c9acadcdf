// Tessellation, crack removal, displacement and series duplication. Not built yet: each changes
// nothing.

#include "app/tessellation_commands.h"

#include "app/system.h"

namespace varnel::app {

void DoDispl(System&) {}
void DoTriang(System&) {}

void TesTivIe(System& s) {
  // The split works where inside vertices meet collided edges: without both marks there is
  // nothing to refine.
  if (!s.mesh.inside_vertex_marks || !s.mesh.collided_edge_marks) return;
}

void RmTivNie(System& s) {
  if (!s.panel.IsOn(Button::MaCollEd) || !s.panel.IsOn(Button::MarkInVr)) return;
}

void RmCracks(System&) {}
void MakeSerie(System&) {}

}  // namespace varnel::app
