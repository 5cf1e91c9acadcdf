// Crack removal: T-junctions closed by splitting the face across from a vertex that lies near the
// middle of one of its edges. Runs on the command thread.
#pragma once

#include <cstdint>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// RemoveCracks ("Remove cracks .."): for each EdgeList record e = (a, b) in order, with
// L = |V[a] - V[b]|, M the midpoint and r = 0.13 L, the candidates are the far endpoints c of the
// other edges at a, then at b (in the order of the vertex-edge incidence) with
// M - r <= V[c] < M + r on x, y and z. The first live face, in face order, among the faces present
// when the pass began that has both a and b as corners, with its third corner d, is marked
// deleted and replaced by (d, a, c) and (d, c, b) in its own winding, for the first candidate that
// is not one of its corners; at most one split per edge. If any face was added, Faces gets the
// added faces after the F faces and CompactFaces drops the split ones (F grows by one per split).
// Returns the number of faces added. Uses the current EdgeList, which must describe Faces;
// without a usable one (EdgeListUsable) nothing changes. Raises MemoryFailure, with the object
// unchanged, when the work arrays or the new face array cannot be obtained.
std::uint32_t RemoveCracks(mesh::MeshStore& mesh, platform::Services& services);

}  // namespace varnel::meshops
