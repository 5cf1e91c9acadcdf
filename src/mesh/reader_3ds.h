// The reader of 3D Studio binary objects (.3ds): a counting pass that sizes the MeshStore and a
// data pass that fills Vertices and Faces. Both walk the chunks identically, so they agree.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "mesh/object_counts.h"

namespace varnel::mesh {

inline constexpr std::uint16_t kChunkMain = 0x4D4D;
inline constexpr std::uint16_t kChunkVersion = 0x0002;
inline constexpr std::uint16_t kChunkEditor = 0x3D3D;
inline constexpr std::uint16_t kChunkMeshVersion = 0x3D3E;
inline constexpr std::uint16_t kChunkNamedObject = 0x4000;
inline constexpr std::uint16_t kChunkTriangleMesh = 0x4100;
inline constexpr std::uint16_t kChunkPointList = 0x4110;
inline constexpr std::uint16_t kChunkFaceList = 0x4120;

// Count3ds: the vertices and faces of every triangle mesh of the image, in total. The image is a
// 3DS object when it starts with the main chunk 0x4D4D and that chunk's length is the image's
// size. Several meshes become one object; a face with an index not below its own mesh's vertex
// count is dropped (so every face the data pass writes indexes below the total).
ObjectScan Count3ds(std::span<const std::uint8_t> image);

// Read3ds: writes the vertices (floats unchanged) and faces (each renumbered by the vertices of
// the meshes before its own) in file order. Writes at most vertices.size() vertices and
// faces.size() faces and returns what it wrote: the counts of Count3ds when the destinations
// hold them. An image that is not a 3DS object writes nothing.
ObjectCounts Read3ds(std::span<const std::uint8_t> image, std::span<math::Vec3> vertices, std::span<Face> faces);

}  // namespace varnel::mesh
