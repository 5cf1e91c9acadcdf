// ClipFaces ("Clip faces"): keeps only the faces whose three corners lie inside the TextureArea on
// the screen. Runs on the command thread.
#pragma once

#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"

namespace varnel::meshops {

// A face stays when each of its corners' screen position (the frame's ScreenVertices, V of them)
// has x and y inside the area of the two
// corners (InsideArea: lower bounds included, upper excluded, corners in either order). When
// some but not all faces stay, the staying faces, in order, replace Faces and F becomes their
// number; when every face stays, or none would (the area misses the object: clipping would
// leave nothing), the faces are left as they were. A face naming a vertex outside the vertices
// does not stay. With fewer than V screen positions nothing changes. Returns whether the faces
// changed. Leaves the vertices (now partly unused) and the derived data stale.
bool ClipFaces(mesh::MeshStore& mesh, std::span<const math::Vec3> screen, math::PointF area_first, math::PointF area_second);

}  // namespace varnel::meshops
