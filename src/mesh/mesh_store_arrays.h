// The one list of the MeshStore's arrays and other values, with what each array is obtained for: the
// allocation, release and hand-over of the arrays (mesh_arrays.cpp) and the copies and
// comparisons of the history (mesh_history.cpp) walk this list, so an array added to or taken
// from the store is one row here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "mesh/mesh_store.h"

namespace varnel::mesh {

// The zeroed room after the last element of each array, so that readers may load 16 bytes for a
// 12-byte Vec3 (and the face loops their look-ahead) without leaving the block.
inline constexpr std::size_t kVertexSpareBytes = 40;
// Faces, the EdgeList, the normals (and the frame's screen positions and turned normals).
inline constexpr std::size_t kFaceArraySpareBytes = 65536;
inline constexpr std::size_t kTextureCoordSpareBytes = 20;
inline constexpr std::size_t kFloatTextureCoordSpareBytes = 40;

// What an array is, for the routines that obtain, release and hand over arrays.
enum class ArrayGroup : std::uint8_t {
  Geometry,  // Vertices and Faces: the object itself
  EdgeList,  // obtained for 3F records; BuildEdgeList replaces it with one of U records
  Derived,   // sized by V or F and refilled by the refresh
  ChunkIds,  // the chunk labels of the faces
  Analysis,  // made by commands on demand: the marks and the ChunkTable
};

// The element count an array of the Geometry, EdgeList and Derived groups is obtained for.
enum class ArrayLength : std::uint8_t { Vertices, Faces, ThreeFaces, Own };

template <class T>
struct MeshStoreArray {
  platform::Block<T> MeshStore::*member;
  ArrayGroup group;
  ArrayLength length;
  std::size_t spare_bytes;
};

template <class T>
constexpr MeshStoreArray<T> Row(platform::Block<T> MeshStore::*member, ArrayGroup group, ArrayLength length,
                                std::size_t spare_bytes = 0) {
  return {member, group, length, spare_bytes};
}

// Every array of the store, in the order they are obtained.
inline constexpr auto kMeshStoreArrays = std::make_tuple(
    Row(&MeshStore::vertices, ArrayGroup::Geometry, ArrayLength::Vertices, kVertexSpareBytes),
    Row(&MeshStore::faces, ArrayGroup::Geometry, ArrayLength::Faces, kFaceArraySpareBytes),
    Row(&MeshStore::edge_list, ArrayGroup::EdgeList, ArrayLength::ThreeFaces, kFaceArraySpareBytes),
    Row(&MeshStore::face_normals, ArrayGroup::Derived, ArrayLength::Faces, kFaceArraySpareBytes),
    Row(&MeshStore::vertex_normals, ArrayGroup::Derived, ArrayLength::Vertices, kFaceArraySpareBytes),
    Row(&MeshStore::texture_coords, ArrayGroup::Derived, ArrayLength::Vertices, kTextureCoordSpareBytes),
    Row(&MeshStore::float_texture_coords, ArrayGroup::Derived, ArrayLength::Vertices, kFloatTextureCoordSpareBytes),
    Row(&MeshStore::chunk_ids, ArrayGroup::ChunkIds, ArrayLength::Own),
    Row(&MeshStore::inside_vertex_marks, ArrayGroup::Analysis, ArrayLength::Own),
    Row(&MeshStore::collided_edge_marks, ArrayGroup::Analysis, ArrayLength::Own),
    Row(&MeshStore::chunk_table, ArrayGroup::Analysis, ArrayLength::Own));

// Every value of the store that is not an array: the counts and the FileUnits.
inline constexpr auto kMeshStoreValues = std::make_tuple(
    &MeshStore::vertex_count, &MeshStore::face_count, &MeshStore::edge_count, &MeshStore::chunk_count,
    &MeshStore::next_object_vertex_count, &MeshStore::next_object_face_count, &MeshStore::inside_vertex_count,
    &MeshStore::collided_edge_count, &MeshStore::file_units);

template <class T>
constexpr std::size_t MemberBytes(T MeshStore::*) {
  return sizeof(T);
}
static_assert(sizeof(MeshStore) ==
                  std::apply([](auto... value) { return (MemberBytes(value) + ...); }, kMeshStoreValues) +
                      std::tuple_size_v<decltype(kMeshStoreArrays)> * sizeof(platform::Block<std::uint8_t>),
              "MeshStore changed: list its arrays in kMeshStoreArrays and its other values in kMeshStoreValues");

// Calls each(member pointer) for every value of the store that is not an array.
template <class Each>
constexpr void ForEachMeshStoreValue(Each&& each) {
  std::apply([&each](auto... member) { (each(member), ...); }, kMeshStoreValues);
}

// Calls each(row) for every array of the store, in the list's order.
template <class Each>
constexpr void ForEachMeshStoreArray(Each&& each) {
  std::apply([&each](const auto&... row) { (each(row), ...); }, kMeshStoreArrays);
}

// The elements an array of the row's length is obtained for with the store's current V and F.
inline std::size_t ElementsFor(ArrayLength length, const MeshStore& mesh) {
  switch (length) {
    case ArrayLength::Vertices: return mesh.vertex_count;
    case ArrayLength::Faces: return mesh.face_count;
    case ArrayLength::ThreeFaces: return 3 * static_cast<std::size_t>(mesh.face_count);
    case ArrayLength::Own: break;
  }
  return 0;
}

}  // namespace varnel::mesh
