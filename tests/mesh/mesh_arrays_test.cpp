// The MeshStore arrays: capacities per allocation mode, release with and without the geometry,
// and the analysis marks.

#include "mesh/mesh_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel::mesh {
namespace {

template <class T>
bool ZeroFilled(const platform::Block<T>& block) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.data());
  return std::all_of(bytes, bytes + block.bytes(), [](std::uint8_t b) { return b == 0; });
}

// Every array AllocateMeshArrays obtains, with the minimum capacity the rest of the system
// relies on for V vertices and F faces.
void ExpectCapacities(const MeshStore& m, std::size_t v, std::size_t f) {
  EXPECT_GE(m.vertices.bytes(), 12 * v + 40);
  EXPECT_GE(m.faces.bytes(), 12 * f + 65536);
  EXPECT_GE(m.edge_list.bytes(), 24 * f + 65536);
  EXPECT_GE(m.face_normals.bytes(), 12 * f + 65536);
  EXPECT_GE(m.vertex_normals.bytes(), 12 * v + 65536);
  EXPECT_GE(m.texture_coords.bytes(), 4 * v + 20);
  EXPECT_GE(m.float_texture_coords.bytes(), 8 * v + 40);
  EXPECT_TRUE(ZeroFilled(m.edge_list) && ZeroFilled(m.vertex_normals) && ZeroFilled(m.float_texture_coords));
}

TEST(AllocateMeshArrays, ModesOneAndTwoObtainEverythingModeZeroKeepsTheGeometry) {
  platform::Memory memory;
  MeshStore m;
  m.vertex_count = 5000;
  m.face_count = 7;
  m.chunk_ids = memory.ObtainElements<std::uint16_t>(7);
  AllocateMeshArrays(m, memory, MeshAllocation::Fresh);  // releases nothing first: the ChunkIds stay
  ExpectCapacities(m, 5000, 7);
  EXPECT_TRUE(ZeroFilled(m.vertices) && ZeroFilled(m.faces));
  EXPECT_TRUE(m.chunk_ids.held());
  AllocateMeshArrays(m, memory, MeshAllocation::Replace);  // releases everything first
  ExpectCapacities(m, 5000, 7);
  EXPECT_FALSE(m.chunk_ids.held());

  m.vertices[4999] = {1, 2, 3};
  m.faces[6] = Face{{4, 5, 6}};
  const math::Vec3* vertices = m.vertices.data();
  m.vertex_count = 6000;  // the derived arrays follow the counts, the geometry stays
  m.face_count = 9;
  ReleaseMeshArrays(m, true);
  EXPECT_FALSE(m.edge_list.held() || m.face_normals.held() || m.vertex_normals.held() || m.texture_coords.held() ||
               m.float_texture_coords.held());
  AllocateMeshArrays(m, memory, MeshAllocation::Derived);
  EXPECT_EQ(m.vertices.data(), vertices);
  EXPECT_EQ(m.vertices[4999], (math::Vec3{1, 2, 3}));
  EXPECT_EQ(m.faces[6], (Face{{4, 5, 6}}));
  EXPECT_GE(m.vertex_normals.bytes(), 12u * 6000 + 65536);
  EXPECT_GE(m.edge_list.bytes(), 24u * 9 + 65536);

  ReleaseMeshArrays(m, false);
  EXPECT_FALSE(m.vertices.held() || m.faces.held());
  ReleaseMeshArrays(m, false);  // releasing what is not held does nothing
}

TEST(AllocateMeshArrays, AMissingBlockRaisesMemoryFailure) {
  platform::Memory memory;
  MeshStore m;
  m.vertex_count = m.face_count = 3;
  memory.FailAfter(4);
  EXPECT_THROW(AllocateMeshArrays(m, memory, MeshAllocation::Replace), platform::MemoryFailure);
}

TEST(ClearMeshMarks, ReleasesBothMarks) {
  platform::Memory memory;
  MeshStore m;
  m.inside_vertex_marks = memory.Obtain<std::uint8_t>(40);
  m.collided_edge_marks = memory.Obtain<std::uint8_t>(40);
  m.chunk_ids = memory.Obtain<std::uint16_t>(40);
  ClearMeshMarks(m);
  EXPECT_FALSE(m.inside_vertex_marks.held());
  EXPECT_FALSE(m.collided_edge_marks.held());
  EXPECT_TRUE(m.chunk_ids.held());
}

}  // namespace
}  // namespace varnel::mesh
