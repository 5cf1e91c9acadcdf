// The collided edges of "Ma Coll Ed": every edge the collided-edge search marked, drawn between
// its ends in kNetColour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "render/overlay_planes.h"

namespace varnel::render {

// Every EdgeList entry i whose mark is set, between its rounded ends with the unbounded LineRun
// in kNetColour, when all four coordinates lie in the normals' box (InsideNormalBox). Edges
// holding an index outside the screen vertices are skipped.
void DrawCollidedEdges(const OverlayPlanes& planes, std::span<const math::Vec3> screen, std::span<const mesh::Edge> edge_list,
                       std::span<const std::uint8_t> collided_edge_marks);
// Its placing step, out[i] for the edges begin .. end - 1 of a width x height view.
void PlaceCollidedEdges(int width, int height, std::span<const math::Vec3> screen, std::span<const mesh::Edge> edge_list,
                        std::span<const std::uint8_t> collided_edge_marks, std::span<PlacedSegment> out,
                        std::size_t begin, std::size_t end);

}  // namespace varnel::render
