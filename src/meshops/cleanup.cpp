// Face and vertex clean-up. (Placeholder until the mesh processing core lands.)

#include "meshops/cleanup.h"

namespace varnel::meshops {

void CompactFaces(MeshStore&, Services&) {}
std::uint32_t RemoveUnusedVertices(MeshStore& mesh, Services&, Vec3*) { return mesh.vertex_count; }
void WeldScreenVertices(MeshStore&, Services&, float, WeldAxes, PointF, PointF) {}
void WeldObjectVertices(MeshStore&, Services&, float, WeldAxes, Vec3*) {}

}  // namespace varnel::meshops
