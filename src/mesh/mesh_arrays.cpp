// Allocation and release of the MeshStore arrays, by the groups of the store's array list.

#include "mesh/mesh_arrays.h"

#include <utility>

namespace varnel::mesh {

namespace {

// Calls each(block, row) for every array of the store in one of the groups.
template <class Each>
void ForEachIn(MeshStore& mesh, std::initializer_list<ArrayGroup> groups, Each&& each) {
  ForEachMeshStoreArray([&](const auto& row) {
    for (const ArrayGroup g : groups)
      if (row.group == g) each(mesh.*row.member, row);
  });
}

template <class T>
void Obtain(Block<T>& block, const MeshStoreArray<T>& row, const MeshStore& mesh, Memory& memory) {
  block = memory.ObtainElements<T>(ElementsFor(row.length, mesh), row.spare_bytes);
}

}  // namespace

void AllocateMeshArrays(MeshStore& mesh, Memory& memory, MeshAllocation which) {
  if (which == MeshAllocation::Replace) ReleaseMeshArrays(mesh, false);
  // New geometry: the object's own units are those it is built in.
  if (which != MeshAllocation::Derived) mesh.file_units = FileUnits{};
  const auto obtain = [&](auto& block, const auto& row) { Obtain(block, row, mesh, memory); };
  if (which == MeshAllocation::Derived)
    ForEachIn(mesh, {ArrayGroup::EdgeList, ArrayGroup::Derived}, obtain);
  else
    ForEachIn(mesh, {ArrayGroup::Geometry, ArrayGroup::EdgeList, ArrayGroup::Derived}, obtain);
}

void EnsureDerivedArrays(MeshStore& mesh, Memory& memory) {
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
  ReleaseMeshArrays(mesh, false);
  mesh.vertex_count = fresh.vertex_count;
  mesh.face_count = fresh.face_count;
  mesh.file_units = fresh.file_units;
  ForEachIn(mesh, {ArrayGroup::Geometry, ArrayGroup::EdgeList, ArrayGroup::Derived},
            [&fresh](auto& block, const auto& row) { block = std::move(fresh.*row.member); });
}

void ClearMeshMarks(MeshStore& mesh) {
  mesh.inside_vertex_marks.reset();
  mesh.collided_edge_marks.reset();
}

}  // namespace varnel::mesh
