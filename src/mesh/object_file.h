// Object file images: which reader an image needs, and the object it holds read into a fresh
// MeshStore. Pure: bytes in, a mesh out; the shell asks for files, reads them and decides what
// becomes the current object.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "math/vec.h"
#include "mesh/mesh_reading.h"
#include "mesh/mesh_store.h"
#include "mesh/object_counts.h"
#include "mesh/object_files.h"
#include "platform/memory.h"

namespace varnel::mesh {

inline constexpr char kObjectReadError[] = "Not an 3d object file or read error.";

// The ObjectFileKind of an image: by its content where the format marks it (a 3DS main chunk
// as long as the image, "glTF", "ply", an OFF keyword, a JSON object naming an "asset", a binary
// STL by size or text starting with "solid"), else by the extension of `path` (.obj, .stl, .ply,
// .off, .gltf, .glb, .3ds in either letter case), else ASC. An image whose first 16-bit word is
// 0x4D4D and that nothing else claims is 3DS, as before.
std::uint8_t ObjectKindOf(std::span<const std::uint8_t> image, std::string_view path = {});
// The formats' names, for messages ("OBJ", "binary STL" is just "STL").
std::string_view ObjectKindName(std::uint8_t kind);

// An object file: its image, its kind and, for glTF, the bytes of its buffer files by buffer index.
struct ObjectSource {
  std::span<const std::uint8_t> image;
  std::uint8_t kind = kObjectKindAsc;
  std::span<const std::span<const std::uint8_t>> buffer_files;
};

// Reads the object of the source with the reader its kind names, placing it where `place` says
// once its size is known (see MeshPlacer). The 3DS and ASC readers' verdicts become reasons too.
MeshReadResult ReadObjectSource(const ObjectSource& source, platform::Memory& memory, const MeshPlacer& place);

// The counting pass alone: whether the image holds an object the system can show, its counts,
// and the reason when it does not. Scratch a reader needs (STL's weld, decoded data URIs) is
// obtained from `memory` and released.
MeshReadResult ScanObjectSource(const ObjectSource& source, platform::Memory& memory);

// The counting pass of the 3DS or ASC reader (Count3ds or CountAsc).
ObjectScan ScanObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind);
// Its data pass (Read3ds or ReadAsc) into the destinations; returns what it wrote.
ObjectCounts ReadObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind, std::span<math::Vec3> vertices,
                             std::span<Face> faces);

// A read into a fresh MeshStore: the store, or nothing with the reason; and what the reader skipped.
struct ObjectMeshRead {
  std::optional<MeshStore> mesh;
  std::string reason;
  std::string notice;
};

// The object of the source in a fresh MeshStore with every array obtained (AllocateMeshArrays
// Fresh): the vertices and faces of `kept` first when given (an append), then the source's,
// whose face indices follow the kept vertices. The vertices are as read (the caller fits them).
// The arrays are obtained in one place, once the reader knows the object's exact size: an object
// that would pass `max_count` vertices or faces together with the kept ones is refused there.
// Nothing, with the reason, when the file holds no usable object. Raises MemoryFailure when a
// block cannot be obtained; `kept` is never changed.
ObjectMeshRead ReadObjectMesh(const ObjectSource& source, platform::Memory& memory, const MeshStore* kept = nullptr,
                              std::uint32_t max_count = kMaxObjectCount);
// The same for an image that needs no buffer files, without the reason.
std::optional<MeshStore> ReadObjectMesh(std::span<const std::uint8_t> image, std::uint8_t kind, platform::Memory& memory,
                                        const MeshStore* kept = nullptr);

}  // namespace varnel::mesh
