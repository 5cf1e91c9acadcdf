// Reading object files: the start-up read, without which the system does not start, and the
// append-or-replace load of the keys M and N. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "mesh/object_counts.h"
#include "mesh/object_files.h"

namespace varnel::app {
struct System;
}

namespace varnel::mesh {

inline constexpr char kObjectReadError[] = "Not an 3d object file or read error.";

// The start-up read: the file given on the command line, or the one chosen in the open-file
// dialog, read whole into the ObjectFileImage, with its ObjectFileKind. Returns only on success:
// a cancelled dialog ends the system with status 0; a file that cannot be read, or that holds no
// object (neither a 3DS object nor an ASC export with its header, or one without a single face:
// an empty file, a picture, random bytes), shows "Not an 3d object file or read error." and ends
// the system with status 1. Raises MemoryFailure when the image's block cannot be obtained.
void ReadObjectFileAtStartup(app::System& system, const std::optional<std::string>& path);

// LoadObjectFile: asks for a 3DS or ASC file and appends its object to the current one (append)
// or replaces it; each object is fitted into the unit cube on its own. Returns the vertex and face
// counts read. On every failure (a cancelled dialog, a file that cannot be read or holds no
// object, missing memory) it returns (0, 0) and changes nothing: the current object, the
// ObjectFileImage and the ObjectFileKind stay as they were. On success the new file becomes the
// ObjectFileImage, the derived arrays are obtained anew for the new counts (their contents are
// the caller's refresh to make), and the analysis marks are cleared, since they describe the
// previous object. The caller sets the NextObject and runs chunk detection and the refresh.
std::pair<std::uint32_t, std::uint32_t> LoadObjectFile(app::System& system, bool append);

// ObjectFileKind of an image: 0 (3DS) when its first 16-bit word is 0x4D4D, else 1 (ASC).
std::uint8_t ObjectKindOf(std::span<const std::uint8_t> image);
// The counting pass of the reader that the kind selects (Count3ds or CountAsc).
ObjectScan ScanObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind);
// Its data pass (Read3ds or ReadAsc) into the destinations; returns what it wrote.
ObjectCounts ReadObjectImage(std::span<const std::uint8_t> image, std::uint8_t kind, std::span<Vec3> vertices,
                             std::span<Face> faces);

}  // namespace varnel::mesh
