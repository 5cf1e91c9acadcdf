// The MeshStore: the current object's vertex and face arrays, what a refresh derives from them,
// and their counts. One object at a time. What a frame makes of it in the view (screen positions,
// turned normals) is the frame's own (render::FrameGeometry), so an undo state holds none of it.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "mesh/file_units.h"
#include "platform/memory.h"

namespace varnel::mesh {

// Three vertex indices of a triangle, in the winding of its source.
struct Face {
  std::uint32_t v[3] = {0, 0, 0};
  std::uint32_t& operator[](int i) { return v[i]; }
  std::uint32_t operator[](int i) const { return v[i]; }
  friend bool operator==(const Face&, const Face&) = default;
};
static_assert(sizeof(Face) == 12);

// A face whose first index is this is deleted; CompactFaces removes it.
inline constexpr std::uint32_t kDeletedFace = 0xFFFFFFFFu;

// An undirected edge, the lower vertex index first.
struct Edge {
  std::uint32_t lower = 0, higher = 0;
  friend bool operator==(const Edge&, const Edge&) = default;
};
static_assert(sizeof(Edge) == 8);

// Texel coordinates: u at the lower address, then v.
struct TexCoord16 {
  std::int16_t u = 0, v = 0;
  friend bool operator==(const TexCoord16&, const TexCoord16&) = default;
};
struct TexCoordF {
  float u = 0, v = 0;
};

// Per-chunk summary, indexed by chunk id (entry 0 unused).
struct ChunkTableEntry {
  std::uint32_t face_count = 0;
  std::uint32_t first_face = 0;
  math::Vec3 maximum, minimum, centre;
};

struct MeshStore {
  // Counts. Before an allocation V and F also serve as the capacities asked for.
  std::uint32_t vertex_count = 0;  // V
  std::uint32_t face_count = 0;    // F
  std::uint32_t edge_count = 0;    // U
  std::uint32_t chunk_count = 0;
  std::uint32_t next_object_vertex_count = 0;  // the last vertices and faces form the NextObject
  std::uint32_t next_object_face_count = 0;
  std::uint32_t inside_vertex_count = 0;
  std::uint32_t collided_edge_count = 0;
  // From the object's file to Vertices: composed by every fit, restored with the object by the
  // history.
  FileUnits file_units;

  // Arrays; each a separately obtained block of at least the elements its row in
  // kMeshStoreArrays (mesh_store_arrays.h) names for the V and F current when it was obtained,
  // with that row's spare room. A new array here needs its row there.
  platform::Block<math::Vec3> vertices;                 // V: object space, fitted into the unit cube
  platform::Block<Face> faces;                    // F
  platform::Block<Edge> edge_list;                // 3F, then U: distinct edges, ascending
  platform::Block<math::Vec3> face_normals;             // F
  platform::Block<math::Vec3> vertex_normals;           // V
  platform::Block<TexCoord16> texture_coords;     // V
  platform::Block<TexCoordF> float_texture_coords;  // V
  platform::Block<std::uint16_t> chunk_ids;       // F entries after chunk detection, ids from 1
  platform::Block<std::uint8_t> inside_vertex_marks;  // bit v of byte v / 8: set = seen from outside
  platform::Block<std::uint8_t> collided_edge_marks;  // one bit per EdgeList record, U / 8 + 32 bytes
  platform::Block<ChunkTableEntry> chunk_table;   // one entry per chunk id, only when there is more than one chunk
};

}  // namespace varnel::mesh
