// The object history of the program: mesh::MeshHistory with the program's own bytes per state.

#include "app/undo.h"

#include <string>

#include "app/commands.h"
#include "app/frame_cycle.h"
#include "app/memory_room.h"
#include "app/panel_view.h"
#include "app/statistics.h"
#include "app/system.h"
#include "meshops/refresh.h"

namespace varnel::app {

namespace {

// The buttons whose states choose the object or say which marks it has; they travel with it.
constexpr Button kObjectButtons[] = {Button::CurObject, Button::BezierSr, Button::LongPipe, Button::MarkInVr,
                                     Button::MaCollEd};
static_assert(std::size(kObjectButtons) <= std::tuple_size_v<mesh::OwnerBytes>);

mesh::OwnerBytes ObjectButtonStates(const ControlPanel& panel) {
  mesh::OwnerBytes bytes{};
  for (std::size_t i = 0; i < std::size(kObjectButtons); ++i) bytes[i] = panel.State(kObjectButtons[i]);
  return bytes;
}

void Restored(System& s, const mesh::OwnerBytes& states, const std::string& notice) {
  ObjectChanged(s);
  s.report.reset();
  for (std::size_t i = 0; i < std::size(kObjectButtons); ++i) s.panel.SetState(kObjectButtons[i], states[i]);
  // The texture coordinates follow "tex. mapp." and the scale as they are now, not as they were.
  if (s.mesh.texture_coords.holds(s.mesh.vertex_count) && s.mesh.float_texture_coords.holds(s.mesh.vertex_count))
    meshops::ComputeTextureCoords(s.mesh, CurrentTextureMapping(s));
  s.edit.selected_chunk = -1;
  DrawStatistics(s);
  DrawControlPanel(s, true);
  s.progress.Notice(notice);
}

}  // namespace

void BeginObjectChange(System& system, std::string_view label, std::uint64_t needed) {
  const std::uint64_t free = FreeMemory(system);
  const std::uint64_t room = free > needed ? free - needed : 0;
  system.change_unchecked = !system.history.Begin(label, system.mesh, system.memory, ObjectButtonStates(system.panel),
                                                  room >= SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(room));
}

void CommitObjectChange(System& system) {
  // The report describes the object it measured: any change (or one that could not be checked)
  // takes it away.
  if (system.history.Commit(system.mesh) || system.change_unchecked) system.report.reset();
  system.change_unchecked = false;
  ObjectChanged(system);
}

void UndoObjectChange(System& system) {
  mesh::OwnerBytes states = ObjectButtonStates(system.panel);
  const std::optional<std::string> label = system.history.Undo(system.mesh, states);
  if (!label) {
    system.progress.Notice("Nothing to undo");
    return;
  }
  Restored(system, states, "Undo: " + *label);
}

void RedoObjectChange(System& system) {
  mesh::OwnerBytes states = ObjectButtonStates(system.panel);
  const std::optional<std::string> label = system.history.Redo(system.mesh, states);
  if (!label) {
    system.progress.Notice("Nothing to redo");
    return;
  }
  Restored(system, states, "Redo: " + *label);
}

}  // namespace varnel::app
