// Loading objects into the system: the start-up read, without which the system does not start,
// the append-or-replace load of the keys M and N, and BuildCurrentObject for "cur object".
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace varnel::app {

struct System;

// The start-up read: the file given on the command line, or the one chosen in the open-file
// dialog, read whole into the ObjectFileImage, with its ObjectFileKind. Returns only on success:
// a cancelled dialog ends the system with status 0; a file that cannot be read, or that holds no
// object (neither a 3DS object nor an ASC export with its header, or one without a single face:
// an empty file, a picture, random bytes), shows "Not an 3d object file or read error." and ends
// the system with status 1. Raises MemoryFailure when the image's block cannot be obtained.
void ReadObjectFileAtStartup(System& system, const std::optional<std::string>& path);

// LoadObjectFile: asks for a 3DS or ASC file and appends its object to the current one (append)
// or replaces it; each object is fitted into the unit cube on its own. Returns the vertex and face
// counts read. On every failure (a cancelled dialog, a file that cannot be read or holds no
// object, missing memory) it returns (0, 0) and changes nothing: the current object, the
// ObjectFileImage and the ObjectFileKind stay as they were. On success the new file becomes the
// ObjectFileImage, the derived arrays are obtained anew for the new counts (their contents are
// the caller's refresh to make), and the analysis marks are cleared, since they describe the
// previous object. The caller sets the NextObject and runs chunk detection and the refresh.
std::pair<std::uint32_t, std::uint32_t> LoadObjectFile(System& system, bool append);
// The same load of a file named without the dialog (a file dropped on the window).
std::pair<std::uint32_t, std::uint32_t> LoadObjectFileFrom(System& system, const std::string& path, bool append);

// Clears the marks and the NextObject, redraws the statistics and the panel, then builds the
// heart, the tetrahedron or the object of the ObjectFileImage ("cur object") and refreshes what
// derives from it.
void BuildCurrentObject(System& system);

// ClearMeshMarks: the inside-vertex and collided-edge marks released and their buttons ("Mark in
// vr", "Ma Coll Ed") switched off.
void ClearMarks(System& system);

}  // namespace varnel::app
