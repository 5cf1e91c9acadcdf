// The ray-cast shadow frame (RenderMode 100): every visible pixel lit by the three lights, a
// light counting only when no other face lies between it and the pixel.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "meshops/face_hierarchy.h"
#include "procedural/images.h"
#include "raster/raster_worker.h"

namespace varnel::pixel {

// The faces that may cast a shadow: every face of the object on its ScreenVertices (the view
// coordinates of the LightPositions), searched through the hierarchy built over those positions
// for the frame, or, without one, one after the other in face order.
struct ShadowCasters {
  const mesh::Face* faces = nullptr;
  std::uint32_t face_count = 0;
  const math::Vec3* positions = nullptr;
  std::uint32_t vertex_count = 0;
  const meshops::FaceHierarchy* hierarchy = nullptr;
};

// The light at `light` is blocked for a pixel when SegmentHitsTriangle (direction, origin light,
// length, segment) hits a face other than drawn_face (a face naming a vertex outside the
// positions hits nothing). direction: unit, from the light toward the pixel.
bool LightBlocked(const ShadowCasters& casters, const math::Vec3& light, const math::Vec3& direction, float length,
                  std::uint32_t drawn_face);

// What the walker reads and writes besides the face: the planes (rows `width` long), the
// lights and the casters.
struct ShadowRayTarget {
  int width = 0;
  std::uint32_t* color = nullptr;  // ColorBuffer
  const float* aux = nullptr;      // AuxBuffer: the pre-pass's nearest depth per pixel
  const procedural::Lights* lights = nullptr;  // the PixelLightTable and LightPositions
  ShadowCasters casters;
};

// ShadowRayWalker: walks the face (corners in any order: PackedPoints, depths and rotated vertex
// normals) by rows with 22.10 edges whose x step is that of the pre-pass's walk, (dx x 1024) / dy
// rounded, the depth and normal steps (difference) / dy, and hands each row of the region to
// ShadowRaySpan. A pixel
// (x, y) whose interpolated depth z has z - 1 < AuxBuffer <= z + 1 (this face is the nearest
// surface there) is lit by each light i whose segment from LightPositions[i] to (x, y, z),
// stopping 1 short, no other face hits: c = min(255, d Diffuse_i + d^4 Specular_i) per lane with
// d = direction . unit normal (no clamping), the pixel becoming the largest c of the lights
// (0 without any) rounded and saturated to bytes. Other pixels are left alone. Writes only
// inside the region; safe on several threads with disjoint regions.
void ShadowRayWalker(const raster::PackedPoint (&points)[3], const float (&z)[3], const math::Vec3 (&normals)[3],
                     std::uint32_t face_index, raster::RasterRegion region, const ShadowRayTarget& target);

// The face filler of the ray-cast row: the ShadowRayWalker of one prepared face (its culling test
// passed) inside face.region, with the scene's planes, lights and shadow casters (the scene's
// hierarchy, or every face when it has none).
void DrawShadowRayFace(const raster::RasterScene& scene, const raster::PreparedFace& face);

}  // namespace varnel::pixel
