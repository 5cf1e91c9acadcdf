// The RasterWorker: draws the current object for one RenderMode into one worker's region.
// Every worker walks all faces (or edges, or vertices) and draws only what falls into its
// region, so workers never write the same pixel.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "procedural/images.h"
#include "raster/face_attributes.h"
#include "raster/raster_types.h"
#include "render/mode_traits.h"

namespace varnel::raster {

// What the triangle models need of one vertex, made once per frame (PrepareVertexRecords) so
// that the workers, which each walk every face, do not redo it per face corner.
struct VertexRecord {
  PackedPoint point;
  std::int16_t depth = 0;  // integer depth: z rounded, saturated
  std::int16_t spare = 0;
  float float_depth = 0;     // z
  std::uint32_t colour = 0;  // the light-map texel, or (mode 0) the spot-light colour
};
static_assert(sizeof(VertexRecord) == 16);

// What a raster worker reads and the planes it writes, gathered once per frame. Arrays hold at
// least the counts given; arrays a mode does not use may be null.
struct RasterScene {
  int render_mode = 0;
  bool culling = false;  // "culling" is not "off"
  int width = 0;         // W, the row length of every plane
  int height = 0;        // H

  const Face* faces = nullptr;
  std::uint32_t face_count = 0;
  const Vec3* screen_vertices = nullptr;  // centred: pixels and depth
  std::uint32_t vertex_count = 0;
  const Vec3* rotated_vertex_normals = nullptr;
  const Vec3* rotated_face_normals = nullptr;
  const Edge* edge_list = nullptr;
  std::uint32_t edge_count = 0;
  const TexCoord16* texture_coords = nullptr;

  const TextureImages* images = nullptr;
  const LightRecord* light0 = nullptr;  // light 0's LightRecord
  Vec3 light0_position;                 // LightPositions[0]
  const std::uint8_t* fur_layers = nullptr;
  // The face filler of the modes drawn face by face from PreparedFaces by a walker of another
  // subsystem (fur, the ray-cast frame).
  void (*face_filler)(const RasterScene& scene, const struct PreparedFace& face) = nullptr;

  std::uint32_t* color = nullptr;  // ColorBuffer
  void* depth = nullptr;           // DepthBuffer: integer or float depth by mode
  const float* aux = nullptr;      // AuxBuffer: the pre-pass's nearest depths (ray-cast frame)

  // Modes 0, 1, 2 and 10: one record per vertex and the rows of every face, made by
  // PrepareVertexRecords and PrepareFaceRows.
  const VertexRecord* vertex_records = nullptr;
  const struct FaceRows* face_rows = nullptr;

  // Modes 0, 1, 2 and 10 clear their own planes: each worker fills the rows of its region with
  // the mode's depth clear value (and the colours with colour_clear) before it draws, so that
  // the clears run on the workers, in parallel.
  bool clear_depth = false;
  bool clear_colour = false;
  std::uint32_t colour_clear = 0;
};

// The rows a face draws, first .. end - 1, from its PackedPoints; end <= first for a face that
// draws nothing here (culled, deleted, or with all three vertices on one row).
struct FaceRows {
  std::int16_t first = 0;
  std::int16_t end = 0;
};

// Whether the mode draws from VertexRecords.
constexpr bool UsesVertexRecords(int render_mode) {
  return render_mode == 0 || render_mode == 1 || render_mode == 2 || render_mode == 10;
}

// Whether the raster workers clear the depth (and, with motion blur off, the picture) of their
// own band before drawing it, instead of the frame clearing the whole view first: every band mode.
constexpr bool FusesClears(int render_mode) {
  return (render_mode >= 0 && render_mode <= 8) || render_mode == 10;
}

// The records of the vertices begin .. end - 1 for scene.render_mode: the PackedPoint, both
// depths and the colour (mode 0: the spot light's (blue c2, green c0, red c1); modes 1, 2 and
// 10: the SphereLightMap texel of the rotated normal). Disjoint ranges may be made at once.
void PrepareVertexRecords(const RasterScene& scene, VertexRecord* records, std::uint32_t begin, std::uint32_t end);
// The rows of the faces begin .. end - 1 (culling as the worker applies it; a face holding an
// index outside the vertices draws nothing). Reads ScreenVertices, not the records, so it may
// run alongside PrepareVertexRecords.
void PrepareFaceRows(const RasterScene& scene, FaceRows* rows, std::uint32_t begin, std::uint32_t end);

// The region of worker `index` for the mode's shape: bands of H/2 rows, the whole view, or
// quadrants (0 top left, 1 top right, 2 bottom left, 3 bottom right).
RasterRegion RegionOf(render::RegionShape shape, int index, int width, int height);

// The attributes of one face as the mode's ModeTraits flags prepare them.
struct PreparedFace {
  PackedPoint points[3];
  std::int16_t depth[3] = {0, 0, 0};     // integer depths (without the float-depth flag)
  float float_depth[3] = {0, 0, 0};      // with the float-depth flag
  std::uint32_t colours[3] = {0, 0, 0};  // light-map texels
  std::uint32_t flat_colour = 0;         // their average
  EnvironmentCoords environment[3];
  TexCoord16 texture[3];
  Vec3 normals[3];
  RasterRegion region;
  std::uint32_t face_index = 0;
};

// The attributes of face f (its indices below the vertex count) for the flags of a ModeTraits
// entry: PackedPoints always; light-map texels (0x01) and their flat average unless 0x08 keeps
// them; environment coordinates (0x02); TextureCoords (0x04, when the scene has them); float
// depths with 0x40, integer depths without; the rotated vertex normals (0x80); the region.
PreparedFace PrepareFace(const RasterScene& scene, std::uint8_t flags, std::uint32_t f, RasterRegion region);

// RasterWorker: the worker index is in the low two bits of parameter (the mode bits are 0).
// Draws scene.render_mode into the worker's region. Modes that draw the whole view (lines and
// points) are drawn by worker 0 alone, so that no two workers ever share a pixel; modes 15..20
// are drawn by the per-pixel worker, not here. Safe to run on the workers of one frame at once.
void RasterWorker(const RasterScene& scene, std::uint32_t parameter);

}  // namespace varnel::raster
