// The EdgeList: the distinct undirected edges of the faces, ascending by (lower, higher).
#pragma once

#include <cstdint>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// Replaces the EdgeList from Faces and returns U; the caller stores it as EdgeCount.
std::uint32_t BuildEdgeList(mesh::MeshStore& mesh, platform::Services& services);

}  // namespace varnel::meshops
