// The reader of glTF 2.0 files, JSON (.gltf, its buffers in data URIs or in files beside it) and
// binary (.glb): the object is what the default scene draws, every node's mesh placed with the
// node's transform (parent times node), so a mesh used by two nodes is placed twice.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "mesh/mesh_reading.h"
#include "platform/memory.h"

namespace varnel::mesh {

// A binary glTF: it starts with the magic "glTF".
bool LooksLikeGlb(std::span<const std::uint8_t> image);
// A JSON glTF: its first character after blanks (and a byte-order mark) is '{' and it names an
// "asset".
bool LooksLikeGltfJson(std::span<const std::uint8_t> image);

// The buffers of a JSON or binary glTF that live in files of their own: one entry per buffer, the
// percent-decoded relative path of its file, or empty for a buffer held in the image (a data URI
// or the binary chunk). Nothing, with the reason, when the image is not a glTF or a buffer's URI
// names another scheme (http: and the like), which is not read.
std::optional<std::vector<std::string>> GltfBufferFiles(std::span<const std::uint8_t> image, std::string& reason);

// Reads the object. `files` holds the bytes of the buffer files GltfBufferFiles named, by buffer
// index (entries of buffers held in the image are not read). Triangles, strips and fans of every
// primitive are read; points and lines are skipped and named in the notice. A required extension
// Varnel does not know (KHR_draco_mesh_compression and others) is refused by name, as are sparse
// accessors, accessors or views past their buffers, indices past their positions and nodes
// reached twice. Positions may be floats or, as KHR_mesh_quantization allows, integers (normalized
// or not). A mirroring transform reverses the winding, so faces keep their front. Data URIs are
// decoded into blocks obtained from `memory`.
MeshReadResult ReadGltf(std::span<const std::uint8_t> image, std::span<const std::span<const std::uint8_t>> files,
                        platform::Memory& memory, const MeshPlacer& place);

}  // namespace varnel::mesh
