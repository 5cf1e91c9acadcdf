// Saving the object in the format its file name asks for: .obj, .ply (binary little endian),
// .stl (binary), .asc or .3ds, with the object's own vertices brought back into its file's units
// (the fit into the unit cube undone) and its faces. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace varnel::mesh {

enum class SaveFormat : std::uint8_t { Obj, Ply, Stl, Asc, ThreeDs };

// The extensions SaveObject knows, as messages list them.
inline constexpr char kSaveExtensions[] = ".obj, .ply, .stl, .asc, .3ds";

// The format named by the extension of the path's last component, in either letter case; nothing
// for any other extension or none.
std::optional<SaveFormat> SaveFormatOf(std::string_view path);

// The V vertices of the object in its file's units: Vertices through the inverse of FileUnits,
// in double. A value that is not finite, before or after the map, becomes what the ASC writer
// writes for it (a NaN 0, an infinity the largest float of its sign), so that every file reads
// back. Raises
// MemoryFailure when the block cannot be obtained.
platform::Block<math::Vec3> FileUnitPoints(const MeshStore& mesh, platform::Memory& memory);

// The faces the store holds: its F faces, no more than the array's room; empty without the array.
std::span<const Face> HeldFaces(const MeshStore& mesh);

// The file's bytes for the points and faces in the format; faces with an index not below the
// point count are left out. Empty (size 0) when the format cannot hold the object (a 3DS file
// past its 32-bit chunk lengths, a PLY with more than 2^31 - 1 vertices). Raises MemoryFailure.
platform::FileImage SavedObjectImage(SaveFormat format, std::span<const math::Vec3> points, std::span<const Face> faces,
                                     platform::Memory& memory);

// Saves the object to `path` in the format of its extension, the whole file or nothing (see
// platform::ReplaceFile). Returns the empty string on success, else why nothing was saved: an
// extension it does not know (naming the ones it knows), an object the format cannot hold, or
// the system's reason the file could not be written. Raises MemoryFailure when a block cannot be
// obtained (no file is touched then).
std::string SaveObject(const MeshStore& mesh, const std::string& path, platform::Memory& memory);

}  // namespace varnel::mesh
