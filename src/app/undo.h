// Undo and redo of every change of the current object: the commands of the table marked as
// changing the object, the M and N loads and drops, the chunk click edits and the bakes of the
// frame. One mechanism: BeginObjectChange before the change, CommitObjectChange after it; the
// history keeps the whole state before each change that really changed something.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnel::app {

struct System;

// Before a change of the object: a copy of it is taken aside under the label, in the memory that
// is free once `needed` bytes are kept for the change itself (the oldest states give way first).
// When there is no room for the copy the history is cleared and the change runs all the same.
void BeginObjectChange(System& system, std::string_view label, std::uint64_t needed = 0);
// After the change: kept as an undo step when the object differs from the copy.
void CommitObjectChange(System& system);

// Ctrl+Z: the object before the last change comes back, with the buttons that chose it ("cur
// object", "bezier sr.", "Long pipe") and the marks' buttons; the progress strip and the top band
// say "Undo: <label>" (or "Nothing to undo"). Texture coordinates follow the current mapping.
void UndoObjectChange(System& system);
// Ctrl+Shift+Z or Ctrl+Y: the change undone last, again ("Redo: <label>", "Nothing to redo").
void RedoObjectChange(System& system);

}  // namespace varnel::app
