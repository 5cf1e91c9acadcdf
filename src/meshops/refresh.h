// The refresh of everything derived from the vertices and faces: fit into the unit cube, face
// and vertex normals, texture coordinates, chunks and the edge list. Runs on the command thread.
#pragma once

#include <cstdint>

#include "mesh/mesh_store.h"
#include "meshops/chunks.h"
#include "platform/services.h"

namespace varnel::meshops {

// How texture coordinates are made from the vertices: the states of "tex. mapp.".
enum class TextureProjection : std::uint8_t {
  PlanarXY,   // "p.xy": (x, y)
  PlanarYZ,   // "p.xz": (y, z)
  PlanarZY,   // "p.yz": (z, y)
  Spherical,  // "sph.": longitude and latitude; the scale is not used
};

// The texture-coordinate settings: the projection and the texture scale.
struct TextureMapping {
  TextureProjection projection = TextureProjection::PlanarXY;
  float scale = 255.0f;
};

// What a RefreshDerived redoes.
enum class RefreshMode : std::uint8_t {
  Full,           // chunks detected here, then every step
  KeepEdgeList,   // chunks detected here; the EdgeList and EdgeCount are left as they are
  KeptIncidence,  // the caller has just run DetectChunks and hands over the incidence it kept
};

// RefreshDerived. KeptIncidence: the caller's incidence is used (when none is passed, or it no
// longer matches V and F, chunks are detected here as in the other modes). Other modes release
// ChunkIds and detect chunks themselves (keep-incidence form). Then FitUnitCube, face normals,
// vertex normals, texture coordinates; the EdgeList and EdgeCount unless KeepEdgeList; last
// SortFacesByChunk. Derived arrays too small for the current V and F (or missing) are obtained
// afresh first, so the refresh never writes past them.
void RefreshDerived(mesh::MeshStore& mesh, platform::Services& services, const TextureMapping& mapping, RefreshMode mode,
                    VertexFaceIncidence* kept = nullptr);
// RebuildDerived: the refresh after faces were deleted: CompactFaces, the derived arrays and
// ChunkIds released, chunks detected, the derived arrays obtained again for the current V and F,
// then fit, normals, texture coordinates, EdgeList and SortFacesByChunk.
void RebuildDerived(mesh::MeshStore& mesh, platform::Services& services, const TextureMapping& mapping);

// The refresh after vertices moved in place with the faces kept (the bake of a screen edit):
// face and vertex normals and texture coordinates for the new positions. Nothing is refitted,
// relabelled or reordered, so the object stays as it was drawn. Does nothing while a face holds
// an index outside the vertices (a deleted face not yet compacted).
void RefreshMovedVertices(mesh::MeshStore& mesh, platform::Services& services, const TextureMapping& mapping);

struct FitResult {
  math::Vec3 centre;
  float scale = 1.0f;
};
// FitUnitCube: rescales count points in place to (p - centre) x scale, centre the middle of
// their bounding box and scale the reciprocal of its largest half-extent, so that they are
// centred on the origin and their longest side spans -1..1, proportions kept. When all points
// coincide the scale is 1 (every point becomes the origin). Count 0 changes nothing.
FitResult FitUnitCube(math::Vec3* points, std::uint32_t count);
// FitUnitCube on Vertices, composed into the object's FileUnits. Needs V > 0.
void FitObject(mesh::MeshStore& mesh);
// FaceNormals for every face (a, b, c): (B - A) x (C - B) scaled to unit length. A face of zero
// area gets (0, 0, 0), so that it adds nothing to the vertex normals around it.
void ComputeFaceNormals(mesh::MeshStore& mesh, platform::Services& services);
// VertexNormals: the mean of the face normals of every corner at the vertex, in the order of its
// incidence pairs, normalised; a vertex missing from the incidence scans Faces instead. A vertex
// whose sum has no direction (unused, or only zero-area or opposite faces) gets (0, 0, 1), so
// every vertex normal has unit length. With 7 faces or more it runs on the four workers, each
// writing its own quarter of the vertices. Consumes and releases the incidence.
void ComputeVertexNormals(mesh::MeshStore& mesh, platform::Services& services, VertexFaceIncidence& incidence);
// FloatTextureCoords and TextureCoords for every vertex: planar states u = a x S / 2 + 256,
// v = b x S / 2 + 256 with (a, b) = (x, y), (y, z), (z, y) for states 0, 1, 2; the spherical state
// u = 256 + 256 atan2(x, z) / (2 pi), v = 256 + 256 atan2(y, |p|) / pi. The integer pair is the
// float pair rounded to nearest, ties to even, saturated to 16 bits (a NaN becomes 0).
void ComputeTextureCoords(mesh::MeshStore& mesh, const TextureMapping& mapping);

// The rounding of ComputeTextureCoords on its own.
std::int16_t RoundToTexel(float value);

}  // namespace varnel::meshops
