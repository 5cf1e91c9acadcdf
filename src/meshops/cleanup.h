// Face and vertex clean-up: compaction, unused-vertex removal and welding.
#pragma once

#include <cstdint>

#include "app/services.h"
#include "mesh/mesh_store.h"
#include "render/view_state.h"

namespace varnel::meshops {

// Drops deleted faces (first index 0xFFFFFFFF) and faces naming one vertex twice.
void CompactFaces(MeshStore& mesh, Services& services);
// Drops vertices no face uses from `vertices` (Vertices, or a working copy of the same length),
// renumbering the faces; returns the new V, which it also stores.
std::uint32_t RemoveUnusedVertices(MeshStore& mesh, Services& services, Vec3* vertices);

enum class WeldAxes : std::uint8_t { XY, XYZ };

// WeldVertices with the screen source: ScreenVertices inside the TextureArea; ends with
// RemoveUnusedVertices.
void WeldScreenVertices(MeshStore& mesh, Services& services, float tolerance, WeldAxes axes,
                        PointF area_first, PointF area_second);
// WeldVertices with the object source: positions are the caller's working copy, no area limit,
// no removal of unused vertices.
void WeldObjectVertices(MeshStore& mesh, Services& services, float tolerance, WeldAxes axes, Vec3* positions);

}  // namespace varnel::meshops
