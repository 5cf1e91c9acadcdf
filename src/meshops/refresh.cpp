// The derived-data refresh. (Placeholder until the mesh processing core lands.)

#include "meshops/refresh.h"

namespace varnel::meshops {

void RefreshDerived(MeshStore&, Services&, const TextureMapping&, int, topology::VertexFaceIncidence*) {}
void RebuildDerived(MeshStore&, Services&, const TextureMapping&) {}
FitResult FitUnitCube(Vec3*, std::uint32_t) { return {}; }
void ComputeFaceNormals(MeshStore&, Services&) {}
void ComputeVertexNormals(MeshStore&, Services&, topology::VertexFaceIncidence& incidence) {
  incidence.pairs.reset();
  incidence.first.reset();
}
void ComputeTextureCoords(MeshStore&, const TextureMapping&) {}

}  // namespace varnel::meshops
