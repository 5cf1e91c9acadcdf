// The edge list. (Placeholder until the mesh processing core lands.)

#include "meshops/edge_list.h"

namespace varnel::meshops {

std::uint32_t BuildEdgeList(MeshStore& mesh, Services&) { return mesh.edge_count; }

}  // namespace varnel::meshops
