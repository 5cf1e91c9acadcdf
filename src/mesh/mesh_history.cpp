// The undo and redo history: deep copies of the MeshStore, exchanged with the live store.

#include "mesh/mesh_history.h"

#include <unistd.h>

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace varnel::mesh {

namespace {

// Every array of the store. A new array in MeshStore must be listed here, or the history would
// lose it: the size check below fails until it is.
constexpr auto kArrays = std::make_tuple(
    &MeshStore::vertices, &MeshStore::faces, &MeshStore::edge_list, &MeshStore::face_normals,
    &MeshStore::rotated_face_normals, &MeshStore::vertex_normals, &MeshStore::rotated_vertex_normals,
    &MeshStore::screen_vertices, &MeshStore::texture_coords, &MeshStore::float_texture_coords, &MeshStore::chunk_ids,
    &MeshStore::inside_vertex_marks, &MeshStore::collided_edge_marks, &MeshStore::chunk_table);
constexpr std::size_t kCounts = 8;
static_assert(sizeof(MeshStore) == kCounts * sizeof(std::uint32_t) + sizeof(FileUnits) +
                                       std::tuple_size_v<decltype(kArrays)> * sizeof(Block<std::uint8_t>),
              "MeshStore changed: list its new arrays in kArrays and its counts in CopyMeshStore");

// Calls each(member pointer) for every array of the store.
template <class Each>
void ForEachArray(Each&& each) {
  std::apply([&each](auto... member) { (each(member), ...); }, kArrays);
}

}  // namespace

std::size_t MeshStoreBytes(const MeshStore& mesh) {
  std::size_t bytes = 0;
  ForEachArray([&](auto member) {
    const auto& block = mesh.*member;
    bytes += block.held() ? block.bytes() : 0;
  });
  return bytes;
}

MeshStore CopyMeshStore(const MeshStore& mesh, Memory& memory) {
  // Built aside and handed over whole: a failed obtain releases what was obtained so far.
  MeshStore copy;
  copy.vertex_count = mesh.vertex_count;
  copy.face_count = mesh.face_count;
  copy.edge_count = mesh.edge_count;
  copy.chunk_count = mesh.chunk_count;
  copy.next_object_vertex_count = mesh.next_object_vertex_count;
  copy.next_object_face_count = mesh.next_object_face_count;
  copy.inside_vertex_count = mesh.inside_vertex_count;
  copy.collided_edge_count = mesh.collided_edge_count;
  copy.file_units = mesh.file_units;
  ForEachArray([&](auto member) {
    const auto& from = mesh.*member;
    if (!from.held()) return;
    auto& to = copy.*member;
    using Element = std::remove_cvref_t<decltype(*from.data())>;
    to = memory.Obtain<Element>(from.bytes());
    std::memcpy(static_cast<void*>(to.data()), from.data(), from.bytes());
  });
  return copy;
}

bool MeshStoresEqual(const MeshStore& a, const MeshStore& b) {
  if (a.vertex_count != b.vertex_count || a.face_count != b.face_count || a.edge_count != b.edge_count ||
      a.chunk_count != b.chunk_count || a.next_object_vertex_count != b.next_object_vertex_count ||
      a.next_object_face_count != b.next_object_face_count || a.inside_vertex_count != b.inside_vertex_count ||
      a.collided_edge_count != b.collided_edge_count || !(a.file_units == b.file_units))
    return false;
  bool same = true;
  ForEachArray([&](auto member) {
    const auto &x = a.*member, &y = b.*member;
    if (x.held() != y.held() || x.bytes() != y.bytes()) {
      same = false;
    } else if (x.held() && std::memcmp(x.data(), y.data(), x.bytes()) != 0) {
      same = false;
    }
  });
  return same;
}

std::size_t DefaultHistoryBudget() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_bytes = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_bytes <= 0) return std::size_t{256} << 20;  // unknown: 256 MiB
  return static_cast<std::size_t>(pages) / 4 * static_cast<std::size_t>(page_bytes);
}

bool MeshHistory::Begin(std::string_view label, const MeshStore& mesh, Memory& memory, const OwnerBytes& owner) {
  pending_.reset();
  const std::size_t bytes = MeshStoreBytes(mesh);
  if (bytes > budget_) {
    Clear();
    return false;
  }
  try {
    pending_ = State{std::string(label), CopyMeshStore(mesh, memory), bytes, owner};
  } catch (const MemoryFailure&) {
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

bool MeshHistory::Record(std::string_view label, const MeshStore& mesh, Memory& memory) {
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

std::optional<std::string> MeshHistory::Exchange(std::deque<State>& from, std::deque<State>& to, MeshStore& mesh,
                                                 OwnerBytes& owner) {
  if (from.empty()) return std::nullopt;
  State state = std::move(from.back());
  from.pop_back();
  std::swap(state.mesh, mesh);
  std::swap(state.owner, owner);
  state.bytes = MeshStoreBytes(state.mesh);
  std::string label = state.label;
  to.push_back(std::move(state));
  return label;
}

std::optional<std::string> MeshHistory::Undo(MeshStore& mesh, OwnerBytes& owner) {
  // An undo in the middle of a change (a key while a drag runs) ends that change unrecorded.
  pending_.reset();
  if (undo_.empty()) return std::nullopt;
  // The bytes move sides; the total changes by the difference of the two objects.
  const std::size_t restored = undo_.back().bytes;
  std::optional<std::string> label = Exchange(undo_, redo_, mesh, owner);
  bytes_ = bytes_ - restored + redo_.back().bytes;
  MakeRoom(0);
  return label;
}

std::optional<std::string> MeshHistory::Redo(MeshStore& mesh, OwnerBytes& owner) {
  pending_.reset();
  if (redo_.empty()) return std::nullopt;
  const std::size_t restored = redo_.back().bytes;
  std::optional<std::string> label = Exchange(redo_, undo_, mesh, owner);
  bytes_ = bytes_ - restored + undo_.back().bytes;
  MakeRoom(0);
  return label;
}

void MeshHistory::MakeRoom(std::size_t incoming) {
  while (bytes_ + incoming > budget_ && !undo_.empty()) {
    bytes_ -= undo_.front().bytes;
    undo_.pop_front();
  }
  while (bytes_ + incoming > budget_ && !redo_.empty()) {
    bytes_ -= redo_.front().bytes;
    redo_.pop_front();
  }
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
