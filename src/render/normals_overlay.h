// The normals of "Draw norm.": a 30-pixel segment in kNormalColour along each face normal
// ("tri.") from the face's centroid, or along each vertex normal ("vert") from the vertex.
#pragma once

#include <cstddef>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "render/overlay_planes.h"

namespace varnel::render {

inline constexpr int kNormalLength = 30;  // pixels

// Face normals: from each face's centroid (p0 + p1 + p2) x 0.33333334 to centroid + 30 n, n its
// rotated face normal; vertex normals: from each vertex p to p + 30 n. Each segment, rounded, is
// drawn with the bounded LineRun in kNormalColour only when its four coordinates lie in the
// normals' box (InsideNormalBox). Faces holding an index outside the screen vertices are skipped.
void DrawFaceNormals(const OverlayPlanes& planes, std::span<const math::Vec3> screen, std::span<const mesh::Face> faces,
                     std::span<const math::Vec3> rotated_face_normals);
void DrawVertexNormals(const OverlayPlanes& planes, std::span<const math::Vec3> screen,
                       std::span<const math::Vec3> rotated_vertex_normals);
// Their placing step: out[i] for the faces (vertices) begin .. end - 1, for a width x height view.
void PlaceFaceNormals(int width, int height, std::span<const math::Vec3> screen, std::span<const mesh::Face> faces,
                      std::span<const math::Vec3> rotated_face_normals, std::span<PlacedSegment> out, std::size_t begin,
                      std::size_t end);
void PlaceVertexNormals(int width, int height, std::span<const math::Vec3> screen,
                        std::span<const math::Vec3> rotated_vertex_normals, std::span<PlacedSegment> out, std::size_t begin,
                        std::size_t end);

}  // namespace varnel::render
