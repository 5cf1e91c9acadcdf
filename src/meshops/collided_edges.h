// Collided edges: an edge is collided when its segment passes through a face of the same object
// that shares neither of its endpoints (the surface intersects itself there). Detection marks
// them; the smoothing pulls the endpoint behind the pierced face back to just short of it. Both
// are called on the command thread and search on the four fan-out workers.
#pragma once

#include <cstdint>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// How the faces an edge may hit are found. Both give the same results: the hierarchy offers
// the exact test only the faces whose widened boxes the segment meets, the plain loop offers
// it every face in face order (kept as the reference the hierarchy is measured and tested
// against).
enum class FaceSearch : std::uint8_t { Hierarchy, AllFaces };

// The distance by which a moved endpoint is set back from the pierced face.
inline constexpr float kSmoothingStep = 0.008889f;

// DetectCollidedEdges ("Collided edges detecting .."): for every EdgeList entry e = (a, b) with
// A = Vertices[a], B = Vertices[b], L = |A - B| and D = (A - B) / L, bit e of CollidedEdgeMarks
// (bit e % 8 of byte e / 8) is set when SegmentHitsTriangle (D, origin B, length L, segment)
// hits a face none of whose corners is a or b; CollidedEdgeCount becomes the number of set
// bits. The marks are obtained (EdgeCount / 8 + 32 bytes) when missing or too small, and
// cleared first. Edges of length 0 and faces or edges naming a vertex outside the vertices
// hit nothing.
void DetectCollidedEdges(mesh::MeshStore& mesh, platform::Services& services, FaceSearch search = FaceSearch::Hierarchy);

// SmoothInsideEdges ("Smooth inside edges.."): for every edge as above whose segment hits a
// face, the first such face in face order gives the crossing X = B + t D and its FaceNormal N;
// when (X - A) . N is not negative a moves to X + kSmoothingStep D, otherwise b moves to
// X - kSmoothingStep D. Every search reads the positions as they were before the call; a
// vertex that several edges move takes the move of the last of them in EdgeList order. Needs
// FaceNormals for every face (without them nothing changes). Returns whether a vertex moved.
// The derived data is left stale.
bool SmoothInsideEdges(mesh::MeshStore& mesh, platform::Services& services, FaceSearch search = FaceSearch::Hierarchy);

}  // namespace varnel::meshops
