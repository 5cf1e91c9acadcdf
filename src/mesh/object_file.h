// Reading object files: the start-up read, without which the system does not start, and the
// append-or-replace load of the keys M and N.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace varnel::app {
struct System;
}

namespace varnel::mesh {

// The start-up read: the file given on the command line, or the one chosen in the open-file
// dialog, read whole into the ObjectFileImage. Returns only on success; a cancelled dialog ends
// the system, a file that cannot be used shows "Not an 3d object file or read error." and ends it.
void ReadObjectFileAtStartup(app::System& system, const std::optional<std::string>& path);

// LoadObjectFile: asks for a file and appends its object to the current one (append) or
// replaces it. Returns the vertex and face counts read, (0, 0) when nothing was loaded (the
// current object is then unchanged).
std::pair<std::uint32_t, std::uint32_t> LoadObjectFile(app::System& system, bool append);

}  // namespace varnel::mesh
