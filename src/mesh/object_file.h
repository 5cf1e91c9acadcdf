// Object file images: which reader an image needs, and the object it holds read into a fresh
// MeshStore. Pure: bytes in, a mesh out; the shell asks for files, reads them and decides what
// becomes the current object.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "mesh/object_counts.h"
#include "mesh/object_files.h"
#include "platform/memory.h"

namespace varnel::mesh {

inline constexpr char kObjectReadError[] = "Not an 3d object file or read error.";

// ObjectFileKind of an image: 0 (3DS) when its first 16-bit word is 0x4D4D, else 1 (ASC).
std::uint8_t ObjectKindOf(std::span<const std::uint8_t> image);
// The counting pass of the reader that the kind selects (Count3ds or CountAsc).
ObjectScan ScanObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind);
// Its data pass (Read3ds or ReadAsc) into the destinations; returns what it wrote.
ObjectCounts ReadObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind, std::span<Vec3> vertices,
                             std::span<Face> faces);

// The object of the image in a fresh MeshStore with every array obtained (AllocateMeshArrays
// Fresh): the vertices and faces of `kept` first when given (an append), then the image's, whose
// face indices follow the kept vertices. The vertices are as read (the caller fits them). Nothing
// when the image holds no usable object (no face), its counts would overflow 32 bits with the
// kept ones, or its data pass does not write what its counting pass found. Raises MemoryFailure
// when a block cannot be obtained; `kept` is never changed.
std::optional<MeshStore> ReadObjectMesh(std::span<const std::uint8_t> image, std::uint8_t kind, Memory& memory,
                                        const MeshStore* kept = nullptr);

}  // namespace varnel::mesh
