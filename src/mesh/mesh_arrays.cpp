// Allocation and release of the MeshStore arrays, by the groups of the store's array list.

#include "mesh/mesh_arrays.h"

#include <type_traits>
#include <utility>

namespace varnel::mesh {

namespace {

// Calls each(block, row) for every array of the store in one of the groups.
template <class Each>
void ForEachIn(MeshStore& mesh, std::initializer_list<ArrayGroup> groups, Each&& each) {
  // The visiting order is that of the store's list, whatever the order of `groups`. `each` must be
  // generic, since the blocks differ in element type.
  ForEachMeshStoreArray([&](const auto& row) {
    for (const ArrayGroup g : groups)
      if (row.group == g) each(mesh.*row.member, row);
  });
}

template <class T>
void Obtain(platform::Block<T>& block, const MeshStoreArray<T>& row, const MeshStore& mesh, platform::Memory& memory) {
  // The new block is obtained before the assignment replaces the old one, so a MemoryFailure
  // leaves `block` as it was. Rows of length Own would get zero elements here.
  block = memory.ObtainElements<T>(ElementsFor(row.length, mesh), row.spare_bytes);
}

}  // namespace

void AllocateMeshArrays(MeshStore& mesh, platform::Memory& memory, MeshAllocation which) {
  // Releasing first keeps the old and new arrays from being held together. It leaves V and F
  // alone, which the caller has already set as the capacities wanted.
  if (which == MeshAllocation::Replace) ReleaseMeshArrays(mesh, false);
  // New geometry: the object's own units are those it is built in.
  if (which != MeshAllocation::Derived) mesh.file_units = FileUnits{};
  const auto obtain = [&](auto& block, const auto& row) { Obtain(block, row, mesh, memory); };
  if (which == MeshAllocation::Derived)
    ForEachIn(mesh, {ArrayGroup::EdgeList, ArrayGroup::Derived}, obtain);
  else
    ForEachIn(mesh, {ArrayGroup::Geometry, ArrayGroup::EdgeList, ArrayGroup::Derived}, obtain);
}

void EnsureDerivedArrays(MeshStore& mesh, platform::Memory& memory) {
  // The EdgeList is left out because BuildEdgeList cuts it to U records, so a test against 3F
  // would obtain it again needlessly.
  ForEachIn(mesh, {ArrayGroup::Derived}, [&](auto& block, const auto& row) {
    if (!block.holds(ElementsFor(row.length, mesh))) Obtain(block, row, mesh, memory);
  });
}

void ReleaseMeshArrays(MeshStore& mesh, bool keep_geometry) {
  const auto release = [](auto& block, const auto&) { block.reset(); };
  ForEachIn(mesh, {ArrayGroup::EdgeList, ArrayGroup::Derived, ArrayGroup::ChunkIds}, release);
  if (!keep_geometry) ForEachIn(mesh, {ArrayGroup::Geometry}, release);
}

void TakeMeshArrays(MeshStore& mesh, MeshStore& fresh) {
  // `fresh` must be a different store, or this would empty the arrays about to be moved.
  ReleaseMeshArrays(mesh, false);
  mesh.vertex_count = fresh.vertex_count;
  mesh.face_count = fresh.face_count;
  mesh.file_units = fresh.file_units;
  ForEachIn(mesh, {ArrayGroup::Geometry, ArrayGroup::EdgeList, ArrayGroup::Derived},
            [&fresh](auto& block, const auto& row) { block = std::move(fresh.*row.member); });
}

std::uint64_t MeshArraysBytes(std::uint64_t vertices, std::uint64_t faces) {
  const auto charge = [](std::uint64_t bytes) -> std::uint64_t {
    return bytes >= SIZE_MAX / 2 ? UINT64_MAX / 4 : platform::Memory::Charge(static_cast<std::size_t>(bytes));
  };
  std::uint64_t total = 0;
  ForEachMeshStoreArray([&](const auto& row) {
    using Element = std::remove_cvref_t<decltype(*(MeshStore{}.*row.member).data())>;
    std::uint64_t count = 0;
    // Keep these counts in step with ElementsFor. For 100 faces the EdgeList comes to 300 records
    // of 8 bytes plus 65536 spare, so 67936 bytes are charged.
    switch (row.length) {
      case ArrayLength::Vertices: count = vertices; break;
      case ArrayLength::Faces: count = faces; break;
      case ArrayLength::ThreeFaces: count = 3 * faces; break;
      case ArrayLength::Own: return;
    }
    if (row.group != ArrayGroup::ChunkIds) total += charge(count * sizeof(Element) + row.spare_bytes);
  });
  // The ChunkIds row has length Own, which names no count, so its size is worked out here: 100
  // faces give 264 bytes.
  return total + charge(faces * sizeof(std::uint16_t) + 64);  // ChunkIds, as chunk detection obtains them
}

// The counts that go with the marks keep their values.
void ClearMeshMarks(MeshStore& mesh) {
  mesh.inside_vertex_marks.reset();
  mesh.collided_edge_marks.reset();
}

}  // namespace varnel::mesh
