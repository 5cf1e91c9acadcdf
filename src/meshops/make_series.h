// Series duplication: the object as last seen, and a copy of it beside itself. Runs on the
// command thread.
#pragma once

#include <cstdint>
#include <span>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// The series spacing in screen units: 0.3 x s x ZoomFactor, s the state of "set ap tol" (0 .. 11).
inline float SeriesSpacing(std::uint8_t tolerance_state, float zoom_factor) {
  return 0.3f * static_cast<float>(tolerance_state) * zoom_factor;
}

// MakeSeries: the new Vertices are the V screen positions as they are (the frame's ScreenVertices,
// screen space), then the same V with spacing added to x; the new Faces are the F faces, then the
// F faces with V added to every index. V and F double; the refresh that follows fits the pair into
// the unit cube, so the object keeps the orientation in which it was last seen. Needs V screen
// positions; with fewer nothing changes (returns false). Raises MemoryFailure, with the object
// unchanged, when the new arrays cannot be obtained or 2V or 2F passes 2^31 - 1.
bool MakeSeries(mesh::MeshStore& mesh, platform::Services& services, std::span<const math::Vec3> screen, float spacing);

}  // namespace varnel::meshops
