// The refresh of everything derived from the vertices and faces: fit into the unit cube, face
// and vertex normals, texture coordinates, chunks and the edge list.
#pragma once

#include <cstdint>

#include "app/services.h"
#include "mesh/mesh_store.h"
#include "topology/chunks.h"

namespace varnel::meshops {

// The texture-coordinate settings: the state of "tex. mapp." (0 "p.xy", 1 "p.xz", 2 "p.yz",
// 3 "sph.") and the texture scale.
struct TextureMapping {
  std::uint8_t state = 0;
  float scale = 255.0f;
};

// RefreshDerived. Mode 3: the caller has just run DetectChunks with the kept incidence, passed
// here. Other modes detect chunks themselves. Mode 1 leaves the EdgeList untouched.
void RefreshDerived(MeshStore& mesh, Services& services, const TextureMapping& mapping, int mode,
                    topology::VertexFaceIncidence* kept = nullptr);
// RebuildDerived: the refresh after faces were deleted; compacts, reallocates the derived arrays.
void RebuildDerived(MeshStore& mesh, Services& services, const TextureMapping& mapping);

struct FitResult {
  Vec3 centre;
  float scale = 1.0f;
};
// Rescales count (at least 1) points in place so that they are centred on the origin and their
// longest side spans -1..1.
FitResult FitUnitCube(Vec3* points, std::uint32_t count);
void ComputeFaceNormals(MeshStore& mesh, Services& services);
// Consumes and releases the incidence.
void ComputeVertexNormals(MeshStore& mesh, Services& services, topology::VertexFaceIncidence& incidence);
void ComputeTextureCoords(MeshStore& mesh, const TextureMapping& mapping);

}  // namespace varnel::meshops
