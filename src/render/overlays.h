// The view overlays drawn over the rendered picture: face and vertex normals, the Bezier control
// net and its control-point markers, collided edges, chunk markers, inside-vertex marks and the
// texture-area outline with its two corner handles. Markers that can be clicked also write their
// identifier into the PickBuffer, the texture-area handles their corner's bit into the HandleMap.
// They run after the raster pass, on centred screen positions; anything that would leave its box
// is skipped whole.
//
// The drawing routines take their planes and arrays as parameters. Each writes only the rows of
// its planes' band, and draws in them what the whole view would hold there, so that workers can
// draw one band each (DrawInBands) with the same picture as one call over the whole view. The
// frame's overlays (the FrameInput forms at the end) draw on the workers: in bands, in tiles of
// rows (the markers) or in ranges of elements (the segments of one colour).
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "math/rng16.h"
#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/workers.h"
#include "procedural/bezier_patches.h"
#include "procedural/edit_state.h"
#include "raster/line_fillers.h"
#include "raster/raster_types.h"
#include "render/frame_input.h"

namespace varnel::render {

// Overlay colours (32-bit pixels, blue in the lowest byte).
inline constexpr std::uint32_t kNormalColour = 0x0000FFFFu;
inline constexpr std::uint32_t kNetColour = 0x0000FF00u;  // control net, collided edges, texture area
inline constexpr std::uint32_t kHandleColour = 0x00FFFF00u;  // control points, texture-area handles
inline constexpr std::uint32_t kInsideVertexColour = 0x000FFFFFu;
inline constexpr int kNormalLength = 30;  // pixels

// The planes of a W x H view the overlays write: the picture, the PickBuffer (W x H identifiers,
// all ones for none) and the HandleMap (2 bits per pixel, W x H / 4 bytes); the band of rows
// row_begin .. row_end - 1 (held to the view) is all a routine writes.
struct OverlayPlanes {
  std::uint32_t* color = nullptr;
  std::uint32_t* pick = nullptr;
  std::uint8_t* handle_map = nullptr;
  std::size_t handle_map_bytes = 0;
  int width = 0;
  int height = 0;
  int row_begin = 0;
  int row_end = INT_MAX;
};

// How many workers draw the frame's overlays: one per processor the process may use, at least the
// fan-out's four and at most kMaxSpreadWorkers (a 30-pixel normal or a marker per face is many
// scattered pixels, and every processor takes its share).
std::uint32_t OverlayBandCount();
// The same planes with band `index` of `count` bands of rows: Share(H, index) ..
// Share(H, index + 1) - 1, Share(H, i) = H i / count.
OverlayPlanes OverlayBand(const OverlayPlanes& planes, std::uint32_t index, std::uint32_t count);
// Runs draw once per band on OverlayBandCount() workers, each with its band's planes, and returns
// when all have drawn. The draw must write only its band (every routine here does) and read
// nothing another band writes.
void DrawInBands(platform::Workers& workers, const OverlayPlanes& planes,
                 const std::function<void(const OverlayPlanes&)>& draw);

// The overlays of many elements (normals, collided edges, chunk and mesh-edit markers) first place
// every element (its rounded ends or marker position once it has passed its box, or skipped), then
// draw the placed items; the frame's forms share both steps out among the workers (see
// MarkerPlan and ColourMaskPlan).
inline constexpr std::int16_t kSkipped = INT16_MIN;
struct PlacedSegment {
  std::int16_t x0 = kSkipped, y0 = 0, x1 = 0, y1 = 0;
};
struct PlacedMarker {
  std::int16_t x = kSkipped, y = 0;
  std::uint32_t colour = 0, id = 0;
};
// The band's rows of the placed segments (LineRun) in one colour, or of the placed markers (6 x 6
// squares with their identifiers), in order; skipped items draw nothing.
void DrawPlacedSegments(const OverlayPlanes& planes, std::span<const PlacedSegment> segments, std::uint32_t colour);
void DrawPlacedMarkers(const OverlayPlanes& planes, std::span<const PlacedMarker> markers);

// Screen positions rounded to the nearest pixel (ties to even), saturated to 16 bits.
struct ScreenPixel {
  int x = 0, y = 0;
};
inline ScreenPixel RoundPixel(float x, float y) { return {raster::RoundSaturate16(x), raster::RoundSaturate16(y)}; }

// A 6 x 6 square of colour around (x, y): columns x - 3 .. x + 2, rows y - 3 .. y + 2 (those of
// the band), with id written into the PickBuffer at the same pixels. The caller keeps the square
// inside the view. Inline: every marker of the mesh-edit overlay is one.
inline void DrawPickSquare(const OverlayPlanes& planes, int x, int y, std::uint32_t colour, std::uint32_t id) {
  const int first = std::max({y - 3, planes.row_begin, 0}), end = std::min({y + 3, planes.row_end, planes.height});
  if (first >= end) return;
  // Six pixels a row as one store of four and one of two, in each plane. The planes in locals:
  // the stores may alias anything, and would make the compiler fetch them again every row.
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour)), i = _mm_set1_epi32(static_cast<int>(id));
  const std::size_t width = static_cast<std::size_t>(planes.width);
  std::uint32_t* color = planes.color + static_cast<std::size_t>(first) * width + static_cast<std::size_t>(x - 3);
  std::uint32_t* pick = planes.pick + static_cast<std::size_t>(first) * width + static_cast<std::size_t>(x - 3);
  for (int row = first; row < end; ++row, color += width, pick += width) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(color), c);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(color + 4), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pick), i);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pick + 4), i);
  }
}
// A placed marker's square, its rows of the band.
inline void DrawPlacedMarker(const OverlayPlanes& planes, const PlacedMarker& m) {
  if (m.x != kSkipped && m.y + 3 > planes.row_begin && m.y - 3 < planes.row_end) DrawPickSquare(planes, m.x, m.y, m.colour, m.id);
}
// The pickable Marker: that square, drawn only when 5 < x <= W - 4 and 5 < y <= H - 4.
void DrawMarker(const OverlayPlanes& planes, int x, int y, std::uint32_t colour, std::uint32_t id);

// The PickBuffer filled with all ones (nothing picked), before an overlay writes identifiers.
void ClearPicks(const OverlayPlanes& planes);

// Face normals ("Draw norm." "tri."): from each face's centroid (p0 + p1 + p2) x 0.33333334 to
// centroid + 30 n, n its rotated face normal; vertex normals ("vert"): from each vertex p to
// p + 30 n. Each segment, rounded, is drawn with the bounded LineRun in kNormalColour only when
// its four coordinates lie in 4 < c <= W - 4 (x) or H - 4 (y). Faces holding an index outside the
// screen vertices are skipped.
void DrawFaceNormals(const OverlayPlanes& planes, std::span<const Vec3> screen, std::span<const Face> faces,
                     std::span<const Vec3> rotated_face_normals);
void DrawVertexNormals(const OverlayPlanes& planes, std::span<const Vec3> screen,
                       std::span<const Vec3> rotated_vertex_normals);
// Their placing step: out[i] for the faces (vertices) begin .. end - 1, for a width x height view.
void PlaceFaceNormals(int width, int height, std::span<const Vec3> screen, std::span<const Face> faces,
                      std::span<const Vec3> rotated_face_normals, std::span<PlacedSegment> out, std::size_t begin,
                      std::size_t end);
void PlaceVertexNormals(int width, int height, std::span<const Vec3> screen,
                        std::span<const Vec3> rotated_vertex_normals, std::span<PlacedSegment> out, std::size_t begin,
                        std::size_t end);

// The control-point drag of this frame: while it is active, its delta (current minus start)
// added to the grabbed point's screen position (an index past the points moves nothing). Frame
// thread, before the net is drawn.
void ApplyControlPointDrag(std::span<Vec3> screen_control_points, const BezierDrag& drag);
// DrawBezierNet: for every patch (a 4 x 4 net), the 12 row segments k - k + 1 within each row and
// the 12 column segments k - k + 4, in kNetColour with the bounded LineRun, each only when both
// rounded ends lie in 0 < x <= W - 1 and 0 < y <= H - 1. DrawControlPointMarkers: for every patch
// and each of its 16 indices in order, a pickable Marker in kHandleColour with the control
// point's index as identifier (a shared point once per patch that uses it). Indices outside the
// screen control points are skipped.
void DrawBezierNet(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                   std::span<const Vec3> screen_control_points);
void DrawControlPointMarkers(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                             std::span<const Vec3> screen_control_points);
// The PickBuffer cleared, then DrawBezierNet and DrawControlPointMarkers.
void DrawControlNet(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                    std::span<const Vec3> screen_control_points);

// Whether a face's three indices lie below vertex_count (a deleted face's do not).
inline bool FaceWithin(const Face& face, std::size_t vertex_count) {
  return face.v[0] < vertex_count && face.v[1] < vertex_count && face.v[2] < vertex_count;
}

// Whether bit i of a bit array (bit i mod 8 of byte i / 8) is set; bits past its end are clear.
inline bool MarkSet(std::span<const std::uint8_t> marks, std::size_t i) {
  return i / 8 < marks.size() && ((marks[i / 8] >> (i % 8)) & 1u) != 0;
}

// Collided edges: every EdgeList entry i whose mark is set, between its rounded ends with the
// unbounded LineRun in kNetColour, when all four coordinates lie in 4 < c <= W - 4 (x) or H - 4 (y).
void DrawCollidedEdges(const OverlayPlanes& planes, std::span<const Vec3> screen, std::span<const Edge> edge_list,
                       std::span<const std::uint8_t> collided_edge_marks);
// Its placing step, for the edges begin .. end - 1.
void PlaceCollidedEdges(int width, int height, std::span<const Vec3> screen, std::span<const Edge> edge_list,
                        std::span<const std::uint8_t> collided_edge_marks, std::span<PlacedSegment> out,
                        std::size_t begin, std::size_t end);

// The colour of chunk c's markers, from the generator: its state set to c rotated right by 2;
// a = rng(lo = that state, hi = (65536 - state) rotated right by 3); b = rng(lo = the new state
// with its bytes exchanged, hi = 255); colour = (a mod 65536) x 256 + b mod 256, modulo 2^24.
// The generator is left as the second draw leaves it.
std::uint32_t ChunkMarkerColour(Rng16& rng, std::uint16_t chunk);
// Chunk markers: the PickBuffer cleared, then for every face a pickable Marker at its centroid
// (p0 + p1 + p2) x 0.333333 in its chunk's colour with the chunk id as identifier. chunk_ids
// holds one id per face; faces holding an index outside the screen vertices are skipped. The
// colours come from generators of the routine's own; the result is the state the system's
// generator is to be left in, the one the last face's colour leaves (none without faces).
std::optional<std::uint16_t> DrawChunkMarkers(const OverlayPlanes& planes, std::span<const Vec3> screen,
                                              std::span<const Face> faces, std::span<const std::uint16_t> chunk_ids);
// Its placing step, for the faces begin .. end - 1 (the PickBuffer is cleared by the drawing).
void PlaceChunkMarkers(int width, int height, std::span<const Vec3> screen, std::span<const Face> faces,
                       std::span<const std::uint16_t> chunk_ids, std::span<PlacedMarker> out, std::size_t begin,
                       std::size_t end);
// The generator state the chunk markers leave: the last face's colour's, none without faces.
std::optional<std::uint16_t> ChunkMarkerEndState(std::span<const Vec3> screen, std::span<const Face> faces,
                                                 std::span<const std::uint16_t> chunk_ids);

// Inside-vertex marks: every vertex whose mark is clear (not seen from outside) and whose rounded
// screen position lies in 4 <= x < W - 4 and 4 <= y < H - 4 gets the 3 x 3 pixels around that
// position in kInsideVertexColour. Vertices past the marks' end are not marked.
void DrawInsideVertexMarks(const OverlayPlanes& planes, std::span<const Vec3> screen,
                           std::span<const std::uint8_t> inside_vertex_marks);

// The HandleMap bits of pixel p = y W + x: the first texture-area corner's is bit 2 (p mod 4) + 2
// of byte p / 4 (bit 0 of the next byte when p mod 4 = 3), the second corner's bit 2 (p mod 4) + 1.
enum class Corner : std::uint8_t { First, Second };
inline std::size_t HandleMapBit(std::size_t p, Corner corner) { return 2 * p + (corner == Corner::First ? 2 : 1); }
// Sets that bit; a bit past the map's end is not written.
void SetHandleMapBit(const OverlayPlanes& planes, std::size_t p, Corner corner);
// The corner grabbed at pixel p: 1 when the second corner's bit is set, else 2 when the first's
// is, else 0 (the CornerGrab numbering). Bits past the map's end are clear.
std::uint8_t HandleMapCorner(const std::uint8_t* handle_map, std::size_t handle_map_bytes, std::size_t p);

// The texture area (the whole view: it ignores the band, and is quick): the HandleMap cleared;
// the outline of the rectangle between the rounded corners in kNetColour (DrawFrame with the view as clip range; skipped when the second corner
// lies outside the view, which DrawFrame does not test); then the first corner's handle and the
// second's, each a 6 x 6 square in kHandleColour drawn only when 5 < x < W - 4 and 5 < y < H - 4,
// every pixel setting its corner's HandleMap bit.
void DrawTextureArea(const OverlayPlanes& planes, PointF first, PointF second);

// The frame's overlays, on the frame's planes and mesh, each drawn by the workers except the
// texture area; FrameRender calls them as its options say, after the raster pass (the normals
// before the bake, the others after it). Frame thread. Those of many elements are planned first
// and prepared beside the raster pass (ColourMaskPlan, ChunkMarkerPlan, EditMarkerPlan).
//
// The planes of the frame as the overlays see them.
OverlayPlanes OverlayPlanesOf(const ViewPlanes& planes);
// An array of the mesh as a span of count elements; empty where it is missing or too small.
template <class T>
std::span<const T> HeldSpan(const Block<T>& block, std::size_t count) {
  return block.holds(count) ? std::span<const T>(block.data(), count) : std::span<const T>();
}
// Markers in two steps on the frame's workers, with count items obtained in the frame's scratch
// (on the frame thread). First the elements, in ranges of a few per worker taken one at a time:
// place(items, begin, end), and the range's markers listed for every tile of kMarkerTileRows rows
// they reach (a marker is 6 rows high: at most two tiles), in element order. Then, when every
// range is placed, the tiles, again taken one at a time: start_tile(tile planes), then each
// listed marker drawn in the tile's rows, the ranges' lists one after another, so in element order
// as a draw of the whole view would; a tile writes only its rows. Taken one at a time, the ranges
// and tiles go to whichever workers are awake, and a worker woken late finds the work done.
inline constexpr int kMarkerTileRows = 16;

// Range r's lists: for tile t, entries[starts[t] .. starts[t + 1] - 1], copies of the markers of
// elements begin .. end - 1 (a tile then reads its markers in order), whose entries lie from
// 2 begin on.
void ListMarkersByTile(std::span<const PlacedMarker> items, std::size_t begin, std::size_t end, int height,
                       int tiles, std::uint32_t* starts, PlacedMarker* entries);
// Waits until `done` reaches `count` (the other workers' share of a step in progress).
void AwaitCount(const std::atomic<std::uint32_t>& done, std::uint32_t count);

// The state of one such draw: the scratch and the ranges and tiles still to take. Made on the
// frame thread (PlanMarkers obtains the scratch); PlaceMarkerRanges may then run on any workers,
// also beside other work (the raster pass), and DrawMarkerTiles finishes on the frame's workers.
struct MarkerPlan {
  std::span<PlacedMarker> items;
  PlacedMarker* entries = nullptr;
  std::uint32_t* starts = nullptr;
  std::size_t range_words = 0;
  std::uint32_t ranges = 0;
  int tiles = 0, height = 0;
  std::atomic<std::uint32_t> next_range{0}, placed{0};
  std::atomic<int> next_tile{0};
};
// The plan of count markers, its scratch in the three blocks given (the overlays' own by default).
struct MarkerScratch {
  Block<std::uint8_t>& items;
  Block<std::uint8_t>& lists;
  Block<std::uint8_t>& starts;
};
void PlanMarkers(const FrameInput& frame, std::size_t count, const MarkerScratch& scratch, MarkerPlan& plan);

// Takes ranges until none is left: place(items, begin, end), then the range's lists.
template <class Place>
void PlaceMarkerRanges(MarkerPlan& plan, Place&& place) {
  const std::uint64_t n = plan.items.size();
  for (std::uint32_t r = plan.next_range.fetch_add(1, std::memory_order_relaxed); r < plan.ranges;
       r = plan.next_range.fetch_add(1, std::memory_order_relaxed)) {
    const std::size_t begin = n * r / plan.ranges, end = n * (r + 1) / plan.ranges;
    place(plan.items, begin, end);
    ListMarkersByTile(plan.items, begin, end, plan.height, plan.tiles, plan.starts + r * plan.range_words,
                      plan.entries);
    plan.placed.fetch_add(1, std::memory_order_release);
  }
}

// On the frame's workers: the ranges not yet placed, then, once every range is, the tiles.
template <class Place, class StartTile>
void DrawMarkerTiles(const FrameInput& frame, MarkerPlan& plan, Place&& place, StartTile&& start_tile) {
  const OverlayPlanes planes = OverlayPlanesOf(frame.planes);
  frame.workers.Spread(
      [&](std::uint32_t) {
        PlaceMarkerRanges(plan, place);
        // Every range is taken: the tiles start once those still being placed are done.
        AwaitCount(plan.placed, plan.ranges);
        for (int t = plan.next_tile.fetch_add(1, std::memory_order_relaxed); t < plan.tiles;
             t = plan.next_tile.fetch_add(1, std::memory_order_relaxed)) {
          OverlayPlanes tile = planes;
          tile.row_begin = t * kMarkerTileRows;
          tile.row_end = std::min(plan.height, tile.row_begin + kMarkerTileRows);
          start_tile(tile);
          for (std::uint32_t r = 0; r < plan.ranges; ++r) {
            const std::uint32_t* s = plan.starts + r * plan.range_words;
            for (std::uint32_t k = s[t]; k < s[t + 1]; ++k) DrawPlacedMarker(tile, plan.entries[k]);
          }
        }
      },
      OverlayBandCount());
}

// The overlays of one colour, whose order does not change the picture: the face or vertex
// normals and the collided edges (segments), and the inside-vertex marks (3 x 3 squares) of the
// vertices InsideVertexMarks does not mark as seen from outside; with what they are drawn from
// (the view's size and the mesh's arrays) as the frame's overlays take them.
enum class OneColourKind : std::uint8_t { FaceNormals, VertexNormals, CollidedEdges, InsideVertices };
struct OneColourSource {
  OneColourKind kind = OneColourKind::FaceNormals;
  int width = 0, height = 0;
  std::span<const Vec3> screen, normals;
  std::span<const Face> faces;
  std::span<const Edge> edges;
  std::span<const std::uint8_t> marks;
  // The elements drawn: faces, vertices or edges.
  std::size_t Count() const;
  std::uint32_t Colour() const;
  bool Segments() const { return kind != OneColourKind::InsideVertices; }
};
// The placing step of the segments, out[i] for the elements begin .. end - 1.
void PlaceSegments(const OneColourSource& source, std::span<PlacedSegment> out, std::size_t begin, std::size_t end);
// The frame's normals of that kind (none for Off), collided edges and inside-vertex marks (none
// without marks).
std::optional<OneColourSource> NormalsSource(const FrameInput& frame, NormalsOverlay kind);
std::optional<OneColourSource> CollidedEdgesSource(const FrameInput& frame);
std::optional<OneColourSource> InsideVerticesSource(const FrameInput& frame);

// An overlay of one colour in two steps, the first beside other work when there is some that
// leaves processors idle (the raster pass). First, by whichever workers take the pieces: a byte mask of the view cleared
// piece by piece, then, once it is clear, ranges of elements placed and their pixels marked in
// it (segments by LineRunMask, the pixels of LineRun), so that the scattered writes stay within a
// plane a quarter of the picture's size. Then, on the frame's workers, what is not marked yet,
// and the marked pixels coloured tile by tile of rows, each picture line written once. The plan
// is made on the frame thread (PlanColourMask obtains the scratch: the mask's block, and for
// segments the placed segments' block).
struct ColourMaskPlan {
  OneColourSource source;
  std::span<PlacedSegment> items;
  std::uint8_t* mask = nullptr;
  std::uint32_t clears = 0, ranges = 0;
  std::atomic<std::uint32_t> next_clear{0}, cleared{0}, next_range{0}, marked{0};
  std::atomic<int> next_tile{0};
};
void PlanColourMask(const FrameInput& frame, const OneColourSource& source, Block<std::uint8_t>& mask,
                    Block<std::uint8_t>* segment_items, ColourMaskPlan& plan);
// Takes pieces until none is left: clears, then (once every clear is done) ranges. Any workers.
void MarkColourMask(ColourMaskPlan& plan);
// Frame thread: the rest of the marking, then the colouring, on the frame's workers.
void FillColourMask(const FrameInput& frame, ColourMaskPlan& plan);

// No start for the tile, or the PickBuffer's clear (lambdas: the tile loop inlines them).
inline constexpr auto kNoTileStart = [](const OverlayPlanes&) {};
inline constexpr auto kClearPicks = [](const OverlayPlanes& tile) { ClearPicks(tile); };

// The drag applied to the chosen Bezier set's ScreenControlPoints, then its control net and the
// control-point markers.
void DrawBezierOverlay(const FrameInput& frame);

// A marker at every face centroid in its chunk's colour with the chunk id as pick identifier,
// when there are chunks and ChunkIds; the generator is left as the last colour leaves it. In
// steps as the mesh-edit markers (a MarkerPlan in the overlays' own scratch): PlanChunkMarkers
// (frame thread, false with nothing planned when there are no markers to draw),
// PlaceChunkMarkerRanges (any workers, beside other work), DrawChunkMarkers(frame, plan) (frame
// thread). The PickBuffer is taken to hold no identifier but the control points' before them.
struct ChunkMarkerPlan {
  std::span<const Vec3> screen;
  std::span<const Face> faces;
  std::span<const std::uint16_t> ids;
  int width = 0, height = 0;
  MarkerPlan markers;
};
bool PlanChunkMarkers(const FrameInput& frame, ChunkMarkerPlan& plan);
void PlaceChunkMarkerRanges(ChunkMarkerPlan& plan);
void DrawChunkMarkers(const FrameInput& frame, ChunkMarkerPlan& plan);

// The TextureArea outline and its two corner handles, whose pixels mark the HandleMap.
void DrawTextureArea(const FrameInput& frame);

}  // namespace varnel::render
