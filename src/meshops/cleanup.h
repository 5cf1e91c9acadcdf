// Face and vertex clean-up: compaction, unused-vertex removal and welding. All run on the
// command thread, change F and V in place and leave the derived arrays stale until the refresh
// that follows them.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::meshops {

// CompactFaces: marks every face with two equal indices deleted, clears the progress strip, then
// moves every face whose first index is not kDeletedFace to the front, in order; F becomes their
// number. Needs no memory.
void CompactFaces(mesh::MeshStore& mesh, platform::Services& services);
// The same, also dropping the entries of the per-face arrays given (either may be null; each
// must hold F entries) so that they stay aligned with Faces.
void CompactFaces(mesh::MeshStore& mesh, platform::Services& services, std::uint16_t* chunk_ids, math::Vec3* face_normals);

// RemoveUnusedVertices: drops the vertices no face uses from `vertices` (Vertices when null, or a
// working copy of the same length), keeping the survivors' order and renumbering the faces so
// that each still names the same positions. Stores and returns the new V (0 without faces).
// Every face index must be below V. Shows "Remove unused vertices .." while it runs.
std::uint32_t RemoveUnusedVertices(mesh::MeshStore& mesh, platform::Services& services, math::Vec3* vertices);
// The same, moving a second array of V entries (`companion`, may be null or equal to
// `vertices`) exactly like the first, so that per-vertex data stays aligned.
std::uint32_t RemoveUnusedVertices(mesh::MeshStore& mesh, platform::Services& services, math::Vec3* vertices, math::Vec3* companion);

enum class WeldAxes : std::uint8_t { XY, XYZ };

// WeldVertices ("Remove redundant vertices ..") with the screen source: positions are the
// caller's working copy of the frame's ScreenVertices (V entries, null for none), and only
// vertices whose screen x and y lie within the TextureArea corners take part (min <= p < max on
// each axis, corners in either order). Vertex j is within reach of vertex i when
// p_i - t <= p_j < p_i + t on every selected axis; for i = 0..V-1 every reachable vertex not yet
// merged is merged into i, in the order of the plain pairwise loop. Compacts the faces and drops
// unused vertices first (the copy moved with Vertices), and drops the vertices left unused at the
// end. Without screen positions nothing changes.
void WeldScreenVertices(mesh::MeshStore& mesh, platform::Services& services, math::Vec3* screen, float tolerance, WeldAxes axes,
                        math::PointF area_first, math::PointF area_second);
// WeldVertices with the object source: positions are the caller's working copy of V entries
// (moved along with Vertices by the initial clean-up), no area limit; the caller removes the
// vertices left unused.
void WeldObjectVertices(mesh::MeshStore& mesh, platform::Services& services, float tolerance, WeldAxes axes, math::Vec3* positions);

}  // namespace varnel::meshops
