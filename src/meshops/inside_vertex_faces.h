// The faces around inside vertices that no collided edge holds: the loose inner surface a
// self-intersecting object leaves. Runs on the command thread.
#pragma once

#include <cstdint>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// RemoveInsideVertexFaces: for each inside vertex v in order (its InsideVertexMarks bit clear),
// the faces with a corner at v are taken in face order; the first whose edges include one set in
// CollidedEdgeMarks (the edges found in the EdgeList by their endpoints) ends the handling of v,
// keeping it and the later faces at v; every face before it is deleted by setting its three
// indices to v. CompactFaces then drops the deleted faces. Returns the number deleted. Without
// both mark sets, or without a usable EdgeList (EdgeListUsable), nothing changes. Raises
// MemoryFailure, with the object unchanged, when the vertex-face lists cannot be obtained.
std::uint32_t RemoveInsideVertexFaces(mesh::MeshStore& mesh, platform::Services& services);

}  // namespace varnel::meshops
