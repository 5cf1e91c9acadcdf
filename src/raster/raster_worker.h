// The RasterWorker: draws the current object for one RenderMode into one worker's region.
// Every worker walks all faces (or edges, or vertices) and draws only what falls into its
// region, so workers never write the same pixel.
#pragma once

#include <cstdint>
#include <span>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "procedural/images.h"
#include "raster/face_attributes.h"
#include "raster/frame_scene.h"
#include "raster/raster_types.h"
#include "raster/texture_spans.h"

namespace varnel::meshops {
class FaceHierarchy;
}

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

// What the raster worker prepares per face for a filler (PrepareFace), by name; a drawing model's
// row combines them.
namespace prepare {
inline constexpr std::uint8_t kLightMapColours = 0x01;    // SphereLightMap texel per vertex
inline constexpr std::uint8_t kEnvironmentCoords = 0x02;  // (u, v) from the rotated normal
inline constexpr std::uint8_t kTextureCoords = 0x04;      // the vertices' TextureCoords
inline constexpr std::uint8_t kKeepColours = 0x08;        // Gouraud: one colour per vertex, not averaged
inline constexpr std::uint8_t kNoEffect = 0x10;           // set in the per-pixel models; nothing here
inline constexpr std::uint8_t kRegionWords = 0x20;        // the region as four 32-bit values
inline constexpr std::uint8_t kFloatDepth = 0x40;         // z kept as floats
inline constexpr std::uint8_t kVertexNormals = 0x80;      // the three rotated vertex normals
}  // namespace prepare

// The raster worker's region shapes: bands of H/2 rows (worker 0 the upper, 1 the lower), the
// whole view (worker 0 alone), quadrants (0 top left, 1 top right, 2 bottom left, 3 bottom right),
// or four bands of rows (worker i rows i H / 4 .. (i + 1) H / 4 - 1, for the lines).
enum class RegionShape : std::uint8_t { Bands, WholeView, Quadrants, RowQuarters };

// How the raster worker draws a drawing model.
enum class RasterPath : std::uint8_t {
  None,           // no raster pass (the per-pixel models)
  VertexRecords,  // every face from the frame's VertexRecords and FaceRows
  PreparedFaces,  // every face prepared by the model's flags and handed to its face filler
  Edges,          // every EdgeList entry as a line
  Nodes,          // every vertex as a point
};
// The fillers of the VertexRecords path.
enum class RecordFiller : std::uint8_t { None, SpotLight, Flat, Gouraud, FloatFlat };
// The line drawers of the Edges path.
enum class LineFiller : std::uint8_t { None, Shaded, EnvironmentTextured, Textured, Simple };
// Whether the drawer tests and writes the depth plane as it draws (the textured lines).
constexpr bool LineTestsDepth(LineFiller filler) {
  return filler == LineFiller::EnvironmentTextured || filler == LineFiller::Textured;
}

struct RasterScene;
struct PreparedFace;
// A face filler of the PreparedFaces path; it draws inside face.region only.
using FaceFiller = void (*)(const RasterScene& scene, const PreparedFace& face);

struct RasterFill {
  RasterPath path = RasterPath::None;
  RecordFiller record = RecordFiller::None;  // VertexRecords
  LineFiller line = LineFiller::None;        // Edges
  FaceFiller face = nullptr;                 // PreparedFaces
};

// What a raster worker reads and the planes it writes, gathered once per frame: the frame's part
// (FrameScene) and the raster pass's own. Arrays hold at least the counts given; arrays a model
// does not use may be null.
struct RasterScene : FrameScene {
  // The drawing model, from its row: how to draw, what to prepare, the regions, the depth kind.
  RasterFill fill;
  std::uint8_t prepare = 0;                      // prepare:: flags
  RegionShape region_shape = RegionShape::Bands;
  bool float_depth = false;                      // the DepthBuffer holds floats
  TextureSpan texture_span = nullptr;            // the textured models' span

  bool culling = false;  // "culling" is on

  const math::Vec3* rotated_face_normals = nullptr;
  const mesh::Edge* edge_list = nullptr;
  std::uint32_t edge_count = 0;
  const mesh::TexCoord16* texture_coords = nullptr;

  const procedural::LightRecord* light0 = nullptr;  // light 0's LightRecord
  math::Vec3 light0_position;                 // LightPositions[0]
  // The ray-cast frame's shadow casters: a hierarchy over the faces on ScreenVertices, built for
  // the frame (without one the shadow test scans every face).
  const meshops::FaceHierarchy* shadow_casters = nullptr;
  const std::uint8_t* fur_layers = nullptr;

  void* depth = nullptr;       // DepthBuffer: integer or float depth by mode
  const float* aux = nullptr;  // AuxBuffer: the pre-pass's nearest depths (ray-cast frame)

  // The VertexRecords path: one record per vertex and the rows of every face, made by
  // PrepareVertexRecords and PrepareFaceRows.
  const VertexRecord* vertex_records = nullptr;
  const FaceRows* face_rows = nullptr;

  // The band models clear their own planes: each worker fills the rows of its region with the
  // model's depth clear value (and the colours with colour_clear) before it draws, so that the
  // clears run on the workers, in parallel.
  bool clear_depth = false;
  bool clear_colour = false;
  std::uint32_t* pick = nullptr;  // PickBuffer, cleared to kNothingPicked with clear_pick
  bool clear_pick = false;
  std::uint32_t colour_clear = 0;
};

// The records of the vertices begin .. end - 1: the PackedPoint, both depths and the colour (the
// SpotLight filler: the spot light's (blue c2, green c0, red c1); the others: the SphereLightMap
// texel of the rotated normal). Disjoint ranges may be made at once.
void PrepareVertexRecords(const RasterScene& scene, VertexRecord* records, std::uint32_t begin, std::uint32_t end);
// The rows of the faces begin .. end - 1 (culling as the worker applies it; a face holding an
// index outside the vertices draws nothing). Reads ScreenVertices, not the records, so it may
// run alongside PrepareVertexRecords.
void PrepareFaceRows(const RasterScene& scene, FaceRows* rows, std::uint32_t begin, std::uint32_t end);

// The same rows without culling (the models lit per pixel draw every face).
void PrepareHeldFaceRows(const FrameScene& scene, FaceRows* rows, std::uint32_t begin, std::uint32_t end);
// The rows of the EdgeList entries begin .. end - 1 as the line models draw them: from the upper
// end's row to the lower end's, both included (the end held to one past the view's last row); an
// edge naming a vertex outside the vertices draws nothing.
void PrepareEdgeRows(const RasterScene& scene, FaceRows* rows, std::uint32_t begin, std::uint32_t end);

// The region of worker `index` for the shape: bands of H/2 rows, the whole view, quadrants
// (0 top left, 1 top right, 2 bottom left, 3 bottom right), or bands of H/4 rows.
RasterRegion RegionOf(RegionShape shape, int index, int width, int height);

// The attributes of one face as a model's prepare flags make them.
struct PreparedFace {
  PackedPoint points[3];
  std::int16_t depth[3] = {0, 0, 0};     // integer depths (without the float-depth flag)
  float float_depth[3] = {0, 0, 0};      // with the float-depth flag
  std::uint32_t colours[3] = {0, 0, 0};  // light-map texels
  std::uint32_t flat_colour = 0;         // their average
  EnvironmentCoords environment[3];
  mesh::TexCoord16 texture[3];
  math::Vec3 normals[3];
  RasterRegion region;
  std::uint32_t face_index = 0;
};

// The attributes of face f (its indices below the vertex count) for the prepare flags:
// PackedPoints always; light-map texels (kLightMapColours) and their flat average unless
// kKeepColours keeps them; environment coordinates; TextureCoords (when the scene has them);
// float depths with kFloatDepth, integer depths without; the rotated vertex normals; the region.
PreparedFace PrepareFace(const RasterScene& scene, std::uint8_t flags, std::uint32_t f, RasterRegion region);

// RasterWorker: the worker index is in the low two bits of parameter (the mode bits are 0).
// Draws the scene's model into the worker's region by its fill. Models of the whole view (the
// points) are drawn by worker 0 alone, and the lines by each worker on its own quarter of the
// rows, so that no two workers ever share a pixel; a model without a raster path draws nothing
// here. Safe to run on the workers of one frame at once.
void RasterWorker(const RasterScene& scene, std::uint32_t parameter);

// What RasterWorker draws of a prepared-face model (its faces through the model's face filler)
// in the rows `rows` of the whole width instead of a worker's region, the rows cleared first as
// the scene asks: for the models whose pixels do not depend on where the view is cut (the
// ray-cast shadows), drawn band by band on any number of workers. Bands that do not overlap
// share no pixel. The band draw of every face (RasterBand), for those models alone.
void RasterRows(const RasterScene& scene, RowRange rows);

// The binned band: what RasterWorker draws of the scene's model in the rows `rows` of the whole
// width, from the faces (for the line models the edges) of `items` alone, in their order, the rows
// cleared first as the scene asks. `items` must hold, ascending, every face (or edge) whose rows
// reach the band (FaceBins makes such lists); the record models also need the vertex records and
// face rows. For the models whose pixels do not depend on where the view is cut: the record and
// prepared-face models (every filler walks its rows exactly as the whole walk does, and spans run
// over the whole width) and the lines. Bands that do not overlap share no pixel.
void RasterBand(const RasterScene& scene, RowRange rows, std::span<const std::uint32_t> items);
// The same from every face (or edge), each skipped where it misses the band.
void RasterBand(const RasterScene& scene, RowRange rows);

}  // namespace varnel::raster
