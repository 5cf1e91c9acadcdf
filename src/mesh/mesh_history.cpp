// The undo and redo history: deep copies of the MeshStore, exchanged with the live store.

#include "mesh/mesh_history.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "mesh/mesh_store_arrays.h"

namespace varnel::mesh {

std::size_t MeshStoreBytes(const MeshStore& mesh) {
  std::size_t bytes = 0;
  ForEachMeshStoreArray([&](const auto& row) {
    const auto& block = mesh.*row.member;
    bytes += block.held() ? block.bytes() : 0;
  });
  return bytes;
}

MeshStore CopyMeshStore(const MeshStore& mesh, platform::Memory& memory) {
  // Built aside and handed over whole: a failed obtain releases what was obtained so far.
  MeshStore copy;
  ForEachMeshStoreValue([&](auto member) { copy.*member = mesh.*member; });
  ForEachMeshStoreArray([&](const auto& row) {
    const auto& from = mesh.*row.member;
    if (!from.held()) return;
    auto& to = copy.*row.member;
    using Element = std::remove_cvref_t<decltype(*from.data())>;
    to = memory.Obtain<Element>(from.bytes());
    std::memcpy(static_cast<void*>(to.data()), from.data(), from.bytes());
  });
  return copy;
}

bool MeshStoresEqual(const MeshStore& a, const MeshStore& b) {
  bool same = true;
  ForEachMeshStoreValue([&](auto member) { same = same && a.*member == b.*member; });
  if (!same) return false;  // different counts: no array need be compared
  ForEachMeshStoreArray([&](const auto& row) {
    const auto &x = a.*row.member, &y = b.*row.member;
    if (!same) return;
    if (x.held() != y.held() || x.bytes() != y.bytes()) {
      same = false;
    } else if (x.held() && std::memcmp(x.data(), y.data(), x.bytes()) != 0) {
      same = false;
    }
  });
  return same;
}

void MeshHistory::SetBudget(std::size_t budget_bytes) {
  budget_ = budget_bytes;
  MakeRoom(0);
}

bool MeshHistory::Begin(std::string_view label, const MeshStore& mesh, platform::Memory& memory, const OwnerBytes& owner,
                        std::size_t room) {
  pending_.reset();
  const std::size_t bytes = MeshStoreBytes(mesh);
  // Room enough once `released` bytes of states are given up.
  const auto fits = [&](std::size_t released) { return bytes <= released || bytes - released <= room; };
  if (bytes > budget_ || !fits(bytes_)) {
    Clear();
    return false;
  }
  for (std::size_t released = 0; !fits(released);) {
    const std::size_t before = bytes_;
    DropOldest();
    released += before - bytes_;
  }
  try {
    pending_ = State{std::string(label), CopyMeshStore(mesh, memory), bytes, owner};
  } catch (const platform::MemoryFailure&) {
    // No room for the copy: the command must not fail for it, so the history gives way.
    Clear();
    return false;
  }
  return true;
}

bool MeshHistory::Commit(const MeshStore& mesh) {
  if (!pending_) return false;
  State state = std::move(*pending_);
  pending_.reset();
  if (MeshStoresEqual(state.mesh, mesh)) return false;
  Push(std::move(state));
  return true;
}

bool MeshHistory::Record(std::string_view label, const MeshStore& mesh, platform::Memory& memory) {
  if (!Begin(label, mesh, memory)) return false;
  State state = std::move(*pending_);
  pending_.reset();
  Push(std::move(state));
  return true;
}

void MeshHistory::Push(State state) {
  // A new state makes every redo state unreachable.
  for (const State& s : redo_) bytes_ -= s.bytes;
  redo_.clear();
  MakeRoom(state.bytes);
  bytes_ += state.bytes;
  undo_.push_back(std::move(state));
}

std::optional<std::string> MeshHistory::Step(std::deque<State>& from, std::deque<State>& to, MeshStore& mesh,
                                             OwnerBytes& owner) {
  // An undo or redo in the middle of a change (a key while a drag runs) ends that change unrecorded.
  pending_.reset();
  if (from.empty()) return std::nullopt;
  State state = std::move(from.back());
  from.pop_back();
  bytes_ -= state.bytes;
  std::swap(state.mesh, mesh);
  std::swap(state.owner, owner);
  state.bytes = MeshStoreBytes(state.mesh);
  std::string label = state.label;
  if (state.bytes > budget_) {
    // The object left behind cannot be kept at all; the states beyond it on its side could only
    // be reached through it. Dropping them first spares the other side, which MakeRoom would
    // otherwise empty in vain.
    for (const State& s : to) bytes_ -= s.bytes;
    to.clear();
  } else {
    bytes_ += state.bytes;
    to.push_back(std::move(state));
  }
  MakeRoom(0);
  return label;
}

std::optional<std::string> MeshHistory::Undo(MeshStore& mesh, OwnerBytes& owner) {
  return Step(undo_, redo_, mesh, owner);
}

std::optional<std::string> MeshHistory::Redo(MeshStore& mesh, OwnerBytes& owner) {
  return Step(redo_, undo_, mesh, owner);
}

void MeshHistory::MakeRoom(std::size_t incoming) {
  while (bytes_ + incoming > budget_ && DropOldest()) {
  }
}

bool MeshHistory::DropOldest() {
  std::deque<State>& side = undo_.empty() ? redo_ : undo_;
  if (side.empty()) return false;
  bytes_ -= side.front().bytes;
  side.pop_front();
  return true;
}

std::size_t MeshHistory::ReleaseOldest(std::size_t bytes) {
  const std::size_t before = bytes_;
  while (before - bytes_ < bytes && DropOldest()) {
  }
  return before - bytes_;
}

void MeshHistory::Clear() {
  pending_.reset();
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
}

std::optional<std::string> MeshHistory::next_undo_label() const {
  if (undo_.empty()) return std::nullopt;
  return undo_.back().label;
}

std::optional<std::string> MeshHistory::next_redo_label() const {
  if (redo_.empty()) return std::nullopt;
  return redo_.back().label;
}

}  // namespace varnel::mesh
