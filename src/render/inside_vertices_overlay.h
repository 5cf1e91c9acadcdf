// The inside-vertex marks of "Mark in vr": a 3 x 3 square in kInsideVertexColour on every vertex
// the search did not see from outside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "math/vec.h"
#include "render/overlay_planes.h"

namespace varnel::render {

// Every vertex whose mark is clear (not seen from outside) and whose rounded screen position lies
// in 4 <= x < W - 4 and 4 <= y < H - 4 gets the 3 x 3 pixels around that position in
// kInsideVertexColour. Vertices past the marks' end are not marked.
void DrawInsideVertexMarks(const OverlayPlanes& planes, std::span<const math::Vec3> screen,
                           std::span<const std::uint8_t> inside_vertex_marks);
// The same squares of the vertices begin .. end - 1 set to 1 in a byte mask of a width x height
// view (width bytes a row), each byte by a relaxed atomic store: squares of two workers may share
// bytes. The caller keeps end within the screen vertices and the marks' bits.
void MarkInsideVertices(int width, int height, std::span<const math::Vec3> screen,
                        std::span<const std::uint8_t> inside_vertex_marks, std::uint8_t* mask, std::size_t begin,
                        std::size_t end);

}  // namespace varnel::render
