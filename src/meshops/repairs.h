// The repairs of the surface: closing holes, decimation, Taubin smoothing, orientation by
// connectivity and duplicate-face removal. Each runs on the command thread, spreads its heavy
// passes over up to worker_count workers, and leaves the object exactly as it was when it cannot
// act. Every face index must be below V. The topology is that of the surface (vertices at one
// position are one vertex, see surface_topology.h).
#pragma once

#include <cstdint>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// ---- Duplicate faces ---------------------------------------------------------------------

// The faces on the same three positions (in any order) as an earlier face. Counts them and,
// when remove is set, marks them deleted (first index kDeletedFace; the caller compacts and
// refreshes). Shows "Remove duplicate faces .." when it removes.
std::uint32_t DuplicateFaces(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, bool remove);
std::uint32_t CountDuplicateFaces(const mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count);
struct PositionClasses;
// The count with the position classes already made.
std::uint32_t CountDuplicateFaces(const mesh::MeshStore& mesh, const PositionClasses& classes, platform::Services& services,
                                  std::uint32_t worker_count);

// ---- Orientation by connectivity ---------------------------------------------------------

struct OrientResult {
  std::uint32_t flipped = 0;     // faces whose winding was reversed
  std::uint32_t components = 0;  // sets of faces connected through edges of two faces
  std::uint32_t unorientable = 0;  // components that no choice of windings makes consistent
};
// OrientByTopology: from the first face of every component (faces joined through edges of
// exactly two faces), each neighbour is wound to use the shared edge the other way round; a
// closed component whose signed volume is then negative is reversed whole, so that it points
// outwards. A flip swaps a face's last two indices and negates its FaceNormal when the normals
// are held; nothing else changes (the vertex normals are the caller's). Shows "Orient faces ..".
OrientResult OrientByTopology(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count);

// ---- Holes -------------------------------------------------------------------------------

// A plan of the faces that close the holes, made before the object grows, so that its new size
// is known first.
struct HoleFillPlan {
  std::uint32_t loops = 0;    // boundary loops found
  std::uint32_t filled = 0;   // loops the plan closes
  std::uint32_t too_large = 0;  // loops longer than the largest size asked for
  std::uint32_t skipped = 0;  // loops left open: no closing without a non-manifold edge, or no clear loop
  platform::Block<mesh::Face> faces;          // the new faces
  std::uint32_t face_count = 0;
};
// Every boundary loop of at most max_edges edges (0: any length) that runs through distinct
// positions, closed by the triangulation of least total area (holes of more than 192 edges by
// clipping the smallest ear each time), wound like the faces around it. A triangulation that
// would add an edge the object already has is not used: such a loop is skipped. Shows "Fill
// holes ..". The object is not changed.
HoleFillPlan PlanHoleFill(const mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count,
                          std::uint32_t max_edges);
// Appends the plan's faces to Faces (obtained afresh for F + the plan's count); F grows. The
// derived arrays are then stale until the caller's refresh.
void ApplyHoleFill(mesh::MeshStore& mesh, platform::Services& services, const HoleFillPlan& plan);

// ---- Decimation --------------------------------------------------------------------------

struct DecimateResult {
  std::uint32_t faces_before = 0;
  std::uint32_t faces_after = 0;
  float error = 0;  // the largest collapse's root mean squared distance, relative to the extent
};
// Decimate: the faces reduced towards ratio x F by edge collapses, cheapest first by the error
// quadric, until no collapse is allowed: a vertex goes into a neighbour only when the two have
// no common neighbour but the two across their edge, it has more than three faces, and no face
// that moves turns by more than about 75 degrees or loses its area; vertices on the boundary, on
// non-manifold edges or fans, and vertices sharing a position with another never move. So the
// boundary, the seams and the topology stay, the surface stays manifold, and no face of zero area
// is made. No vertex moves; the faces left are moved to the front of their block in their order
// (F shrinks) and the vertices left unused stay for the caller's refresh. Nothing changes when no
// face can go. Uses up to worker_count workers for its set-up; shows "Decimate ..".
DecimateResult Decimate(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, double ratio);

// ---- Smoothing ---------------------------------------------------------------------------

// Taubin's smoothing: each iteration moves every vertex by lambda = 0.5 of the mean offset to
// its neighbours, then by mu = -0.53 of the new offset, so the surface is smoothed without
// shrinking. Vertices on a boundary or non-manifold edge stay; vertices at one position move
// together. Returns whether a vertex moved. Shows "Smooth ..". The derived arrays are stale
// until the caller's refresh.
bool TaubinSmooth(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, std::uint32_t iterations);
// The same steps with the factors given (lambda alone with mu = 0 is plain Laplacian smoothing).
bool SmoothSurface(mesh::MeshStore& mesh, platform::Services& services, std::uint32_t worker_count, std::uint32_t iterations,
                   float lambda, float mu);

}  // namespace varnel::meshops
