// The undo and redo history of the current object: whole MeshStore states, newest last, within a
// memory budget. A state is a deep copy of every array of the store with its counts, so undoing
// gives back exactly the object, its derived arrays and its statistics as they were, without a
// refresh; undo and redo only exchange states and so never need memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "mesh/mesh_store.h"
#include "platform/memory.h"

namespace varnel::mesh {

// The bytes of every array the store holds (whole blocks, spare room included).
std::size_t MeshStoreBytes(const MeshStore& mesh);
// A deep copy of the store: the counts, and a block of the same size and contents for every
// array held (arrays not held stay empty). Raises MemoryFailure when a block cannot be obtained;
// the source is never changed.
MeshStore CopyMeshStore(const MeshStore& mesh, platform::Memory& memory);

// True when both stores have the same counts and every array the same size and bytes.
bool MeshStoresEqual(const MeshStore& a, const MeshStore& b);

// A few bytes the owner keeps with each state and gets back with it (the program: the states
// of the buttons that chose the object).
using OwnerBytes = std::array<std::uint8_t, 8>;

class MeshHistory {
 public:
  explicit MeshHistory(std::size_t budget_bytes = SIZE_MAX) : budget_(budget_bytes) {}

  // The most the states may take together; past it the oldest go (as MakeRoom drops them).
  void SetBudget(std::size_t budget_bytes);

  // Before a command that may change the object: takes a copy of the object as it is now, aside,
  // under the command's label. `room` is what may still be obtained: the oldest states are given
  // up until the copy fits in it and what they held. Returns false, with the whole history
  // cleared, when the copy alone exceeds the budget or the room, or its memory cannot be obtained:
  // the command is then to run all the same.
  bool Begin(std::string_view label, const MeshStore& mesh, platform::Memory& memory, const OwnerBytes& owner = {},
             std::size_t room = SIZE_MAX);
  // After the command: when the object differs from the copy, the copy becomes the newest state
  // (the oldest dropped until it fits the budget) and the redo side is cleared; when the command
  // changed nothing (a failed load, a weld that merged nothing), the copy is dropped and the
  // history stays as it was. Returns whether a state was kept. Without a Begin, does nothing.
  bool Commit(const MeshStore& mesh);

  // Before a command that changes the object: keeps a copy of the object as it is now, under the
  // command's label, and clears the redo side. The oldest states are dropped until the copy fits
  // the budget. Returns false, with the whole history cleared, when the copy alone exceeds the
  // budget or its memory cannot be obtained: the command is then to run all the same.
  bool Record(std::string_view label, const MeshStore& mesh, platform::Memory& memory);
  // Undo: the newest recorded state becomes the object, and the object as it was goes to the
  // redo side under the same label; a copy taken by Begin and not yet committed is dropped.
  // Returns that label, or nothing when there is nothing to undo (the object is then unchanged).
  // The owner's bytes are exchanged the same way. Both sides share the budget: past it the
  // oldest undo states go first, then the redo states farthest from the present; an object
  // larger than the whole budget is not kept for a redo (nor the redo states beyond it).
  std::optional<std::string> Undo(MeshStore& mesh, OwnerBytes& owner);
  std::optional<std::string> Undo(MeshStore& mesh) {
    OwnerBytes ignored{};
    return Undo(mesh, ignored);
  }
  // Redo: the reverse of the last undo. Returns its label, or nothing.
  std::optional<std::string> Redo(MeshStore& mesh, OwnerBytes& owner);
  std::optional<std::string> Redo(MeshStore& mesh) {
    OwnerBytes ignored{};
    return Redo(mesh, ignored);
  }
  // Forgets every state, and a copy taken by Begin.
  void Clear();
  // Gives up the oldest states (undo side first, then the redo states farthest from the present)
  // until they held at least `bytes` or none is left, for a command that needs their memory.
  // Returns the bytes they held. A copy taken by Begin stays.
  std::size_t ReleaseOldest(std::size_t bytes);

  std::size_t undo_count() const { return undo_.size(); }
  std::size_t redo_count() const { return redo_.size(); }
  // The bytes of all states kept, at most the budget.
  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }
  // The label of the state the next Undo or Redo gives back, if any.
  std::optional<std::string> next_undo_label() const;
  std::optional<std::string> next_redo_label() const;

 private:
  struct State {
    std::string label;
    MeshStore mesh;
    std::size_t bytes = 0;
    OwnerBytes owner{};
  };
  // Puts a state on the undo side: redo cleared, room made.
  void Push(State state);
  // Drops the oldest states (undo side first, then the redo states farthest from the present)
  // until `incoming` more bytes fit the budget.
  void MakeRoom(std::size_t incoming);
  // Drops the oldest state (undo side first); false when there is none.
  bool DropOldest();
  // Undo (from the undo side to the redo side) or redo (the reverse): the newest state of `from`
  // becomes the object and the object goes to `to`, unless it alone exceeds the budget; then it
  // and every state of `to` are dropped. The budget is then restored by MakeRoom.
  std::optional<std::string> Step(std::deque<State>& from, std::deque<State>& to, MeshStore& mesh, OwnerBytes& owner);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::deque<State> undo_;  // oldest first
  std::deque<State> redo_;  // the next redo last
  std::optional<State> pending_;  // between Begin and Commit
};

}  // namespace varnel::mesh
