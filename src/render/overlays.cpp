// The view overlays: segments through the line drawers, markers as 6 x 6 squares with their
// identifiers, the texture area through DrawFrame and the HandleMap.

#include "render/overlays.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/cpu.h"
#include "raster/line_fillers.h"
#include "raster/outline.h"

namespace varnel::render {

namespace {

// Both coordinates must be non-negative: they are widened to an unsigned type, so x = -1 would
// become a huge offset. Callers test a box or hold the rows to the band first.
inline std::size_t Index(const OverlayPlanes& planes, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(planes.width) + static_cast<std::size_t>(x);
}

// The rows of the band that lie in the view.
struct Rows {
  // Half-open: begin is drawn and end is not, so begin >= end means there is nothing to draw.
  // BandRows and SquareRows can both return such a pair, and loops over it then run zero times.
  int begin, end;
};
inline Rows BandRows(const OverlayPlanes& planes) {
  return {std::max(planes.row_begin, 0), std::min(planes.row_end, planes.height)};
}
// The rows y_first .. y_last of a square, held to the band.
inline Rows SquareRows(const OverlayPlanes& planes, int y_first, int y_last) {
  const Rows band = BandRows(planes);
  // y_last is inclusive and Rows is half-open, hence the + 1. A square on rows 98 .. 103 with a
  // band of rows 100 .. 199 gives {100, 104}; one wholly above the band gives begin > end.
  return {std::max(y_first, band.begin), std::min(y_last + 1, band.end)};
}

// The band's rows of a segment; most segments miss a band, and are let go before the walk.
inline void Segment(const OverlayPlanes& planes, ScreenPixel a, ScreenPixel b, std::uint32_t colour) {
  const Rows band = BandRows(planes);
  // The two ends bound every row of the segment, so comparing them is enough. With a band of rows
  // 100 .. 199 (end 200), a segment on rows 40 .. 99 has its maximum 99 < 100 and is dropped; one
  // that starts on row 200 fails the second test.
  if (std::max(a.y, b.y) < band.begin || std::min(a.y, b.y) >= band.end) return;
  raster::LineRunRows(a.x, a.y, b.x, b.y, colour, planes.color, planes.width, band.begin, band.end);
}

// The shift works on a promoted int, and the cast back to 16 bits drops what passed bit 15. For v
// = 0x0001 and n = 2 the result is 0x4000.
inline std::uint16_t RotateRight16(std::uint16_t v, int n) {
  return static_cast<std::uint16_t>((v >> n) | (v << (16 - n)));
}

// The normals and collided edges test their ends against 4 < c <= W - 4 (x) and H - 4 (y).
inline bool InsideNormalBox(int width, int height, ScreenPixel p) {
  // In a view 640 wide this admits x = 5 .. 636. The lower bound is strict and the upper one is
  // not, unlike InsideMarkBox, so the two tests cannot replace each other.
  return p.x > 4 && p.x <= width - 4 && p.y > 4 && p.y <= height - 4;
}

// The control net tests its ends against 0 < c <= W - 1 (x) and H - 1 (y).
inline bool InsideNetBox(const OverlayPlanes& planes, ScreenPixel p) {
  return p.x > 0 && p.x <= planes.width - 1 && p.y > 0 && p.y <= planes.height - 1;
}

inline ScreenPixel Pixel(const Vec3& p) { return RoundPixel(p.x, p.y); }

// The inside-vertex marks' box: 4 <= c < W - 4 (x) or H - 4 (y).
inline bool InsideMarkBox(int width, int height, ScreenPixel p) {
  return p.x >= 4 && p.x < width - 4 && p.y >= 4 && p.y < height - 4;
}

// The coordinates narrow to 16 bits, so callers pass only ends that have already passed a box test
// within the view. An item whose x0 is kSkipped stands for no segment.
inline PlacedSegment Placed(ScreenPixel a, ScreenPixel b) {
  return {static_cast<std::int16_t>(a.x), static_cast<std::int16_t>(a.y), static_cast<std::int16_t>(b.x),
          static_cast<std::int16_t>(b.y)};
}

// A normal's segment: 30 pixels along its screen x and y from (x, y), rounded at both ends, kept
// when both ends lie in the normals' box (and so in the bounded LineRun's).
PlacedSegment PlaceNormal(int width, int height, float x, float y, const Vec3& n) {
  // Only the x and y of the normal are used, so one that points towards the viewer gives a short
  // segment or a single pixel. From (100, 50), n = (0.6, -0.8) ends at (118, 26). If either end
  // falls outside the box the whole segment is dropped, not clipped.
  const ScreenPixel a = RoundPixel(x, y);
  const ScreenPixel b = RoundPixel(x + kNormalLength * n.x, y + kNormalLength * n.y);
  if (!InsideNormalBox(width, height, a) || !InsideNormalBox(width, height, b) ||
      !raster::InsideLineBox(a.x, a.y, b.x, b.y, width, height))
    return {};
  return Placed(a, b);
}

// The one-call forms: every element placed, then drawn, on the calling thread.
template <class Item, class Place>
std::vector<Item> PlaceAll(std::size_t count, Place&& place) {
  // The placing function is called once over the full range. Since it writes element i to slot i
  // whatever the range, the result equals that of the frame forms, which split the same work among
  // workers.
  std::vector<Item> items(count);
  place(std::span<Item>(items), 0, count);
  return items;
}

// The mask of an overlay of one colour is cleared in pieces of this many bytes, its elements
// placed and marked in ranges of this many.
constexpr std::size_t kMaskClearBytes = 64 * 1024;
constexpr std::size_t kSegmentRange = 1024;

}  // namespace

// Worked out on the first call and then kept, which the language makes safe against concurrent
// first calls. DrawInBands and FillColourMask use it as their number of workers, PlanMarkers to
// cap the number of ranges.
std::uint32_t OverlayBandCount() {
  static const std::uint32_t count =
      std::clamp<std::uint32_t>(platform::ProcessorCount(), platform::kFanOutWorkers, platform::kMaxSpreadWorkers);
  return count;
}

// A counting sort of the markers begin .. end - 1 by tile: one pass counts, the running sum turns
// counts into start positions, and a second pass copies. A marker that crosses a tile boundary is
// entered in both tiles. Each range has its own starts block and its own part of entries, so
// ranges can be listed on different threads.
void ListMarkersByTile(std::span<const PlacedMarker> items, std::size_t begin, std::size_t end, int height,
                       int tiles, std::uint32_t* starts, PlacedMarker* entries) {
  // The block holds tiles + 1 start positions followed by one cursor per tile, which is why
  // PlanMarkers sets aside 2 (tiles + 1) words per range. The cursors serve first as counters and
  // later as write positions.
  std::uint32_t* cursor = starts + tiles + 1;
  std::fill(cursor, cursor + tiles, 0u);
  // The tiles t0 .. t1 of a marker's rows in the view (t0 > t1: none).
  auto tiles_of = [height](const PlacedMarker& m, int& t0, int& t1) {
    // A marker covers the rows y - 3 .. y + 2, cut here to the view. When it is skipped or wholly
    // outside, t1 becomes t0 - 1 and the loops over t0 .. t1 do nothing.
    const int first = std::max(m.y - 3, 0), last = std::min(m.y + 2, height - 1);
    t0 = first / kMarkerTileRows;
    t1 = m.x == kSkipped || first > last ? t0 - 1 : last / kMarkerTileRows;
  };
  for (std::size_t i = begin; i < end; ++i) {
    int t0, t1;
    tiles_of(items[i], t0, t1);
    for (int t = t0; t <= t1; ++t) ++cursor[t];
  }
  // Entries are reserved two per marker, so the range 1024 .. 2047 writes from entry 2048 on and
  // stays below 4096, where the next range begins. This relies on the six rows of a marker
  // touching at most two tiles; a smaller tile height would break it.
  auto next = static_cast<std::uint32_t>(2 * begin);
  for (int t = 0; t < tiles; ++t) {
    starts[t] = next;
    next += cursor[t];
    // The count has just been added to next, so the cursor can now be reused as the write position
    // of its tile.
    cursor[t] = starts[t];
  }
  // The closing position lets the entries of tile t be read as starts[t] .. starts[t + 1] - 1 for
  // the last tile too.
  starts[tiles] = next;
  // Items are copied in index order, so within a tile later markers still come after earlier ones,
  // which is the order DrawPlacedMarkers draws them in.
  for (std::size_t i = begin; i < end; ++i) {
    int t0, t1;
    tiles_of(items[i], t0, t1);
    for (int t = t0; t <= t1; ++t) entries[cursor[t]++] = items[i];
  }
}

// All memory the marker workers need is obtained here, before they start, so that none of them has
// to allocate. The blocks belong to the scratch, and the plan only points into them.
void PlanMarkers(const FrameInput& frame, std::size_t count, const MarkerScratch& scratch, MarkerPlan& plan) {
  plan.height = std::max(frame.planes.height, 0);
  plan.tiles = (plan.height + kMarkerTileRows - 1) / kMarkerTileRows;
  constexpr std::size_t kRange = 1024;
  // At least one range even for an empty list, and at most four per worker: 500 markers make 1
  // range and 10000 make 9. Above the cap the ranges grow longer instead of more numerous.
  plan.ranges = static_cast<std::uint32_t>(std::clamp<std::size_t>(count / kRange, 1, 4 * OverlayBandCount()));
  // Each range's tile starts, then room for as many cursors while it lists.
  plan.range_words = 2 * (static_cast<std::size_t>(plan.tiles) + 1);
  plan.items = {ScratchFor<PlacedMarker>(scratch.items, frame.memory, count), count};
  plan.entries = ScratchFor<PlacedMarker>(scratch.lists, frame.memory, 2 * count);
  plan.starts = ScratchFor<std::uint32_t>(scratch.starts, frame.memory, plan.ranges * plan.range_words);
}

// The acquire load pairs with the release increments of the workers, so once the count is reached
// everything they wrote before counting is visible here. It spins briefly first because the wait
// is usually short, and returns at once for a count of 0.
void AwaitCount(const std::atomic<std::uint32_t>& done, std::uint32_t count) {
  for (int spins = 0; done.load(std::memory_order_acquire) < count; ++spins) {
    if (spins < 4096) {
      _mm_pause();
    } else {
      std::this_thread::yield();  // the worker still placing may need this processor
    }
  }
}

// Neighbouring bands compute their common boundary by the same formula, so there is neither gap
// nor overlap. With 1080 rows and 7 bands, band 0 is rows 0 .. 153 and band 1 starts at 154; the
// last one ends exactly at the height. The product is 64-bit so it cannot overflow.
OverlayPlanes OverlayBand(const OverlayPlanes& planes, std::uint32_t index, std::uint32_t count) {
  OverlayPlanes band = planes;
  const std::uint64_t height = static_cast<std::uint32_t>(std::max(planes.height, 0));
  band.row_begin = static_cast<int>(height * index / count);
  band.row_end = static_cast<int>(height * (index + 1) / count);
  return band;
}

// Each worker runs the whole of draw, held to its own rows. All elements are therefore walked in
// the same order in each band, and later ones cover earlier ones as in a single pass. The callback
// must write only inside the rows it is given, as nothing else keeps the workers apart.
void DrawInBands(platform::Workers& workers, const OverlayPlanes& planes,
                 const std::function<void(const OverlayPlanes&)>& draw) {
  const std::uint32_t count = OverlayBandCount();
  workers.Spread([&](std::uint32_t i) { draw(OverlayBand(planes, i, count)); }, count);
}

void DrawPlacedSegments(const OverlayPlanes& planes, std::span<const PlacedSegment> segments, std::uint32_t colour) {
  for (const PlacedSegment& s : segments)
    if (s.x0 != kSkipped) Segment(planes, {s.x0, s.y0}, {s.x1, s.y1}, colour);
}

void DrawPlacedMarkers(const OverlayPlanes& planes, std::span<const PlacedMarker> markers) {
  for (const PlacedMarker& m : markers) DrawPlacedMarker(planes, m);
}

void DrawMarker(const OverlayPlanes& planes, int x, int y, std::uint32_t colour, std::uint32_t id) {
  // A marker too near the edge is left out whole. In a view 640 wide the centre may be at x = 6 ..
  // 636, so the columns x - 3 .. x + 2 of its square lie in the view.
  if (x > 5 && x <= planes.width - 4 && y > 5 && y <= planes.height - 4) DrawPickSquare(planes, x, y, colour, id);
}

void ClearPicks(const OverlayPlanes& planes) {
  const Rows band = BandRows(planes);
  // Without this test an empty band could hand std::fill a start beyond its end, and it would run
  // past the buffer.
  if (band.begin >= band.end) return;
  std::fill(planes.pick + Index(planes, 0, band.begin), planes.pick + Index(planes, 0, band.end), 0xFFFFFFFFu);
}

// Slot f belongs to face f whatever the range, so disjoint ranges may be placed on different
// threads. The caller must keep end within faces and out; a missing normal or a face that refers
// to vertices outside screen is handled here.
void PlaceFaceNormals(int width, int height, std::span<const Vec3> screen, std::span<const Face> faces,
                      std::span<const Vec3> rotated_face_normals, std::span<PlacedSegment> out, std::size_t begin,
                      std::size_t end) {
  for (std::size_t f = begin; f < end; ++f) {
    // The slot is reset first because it may lie in scratch memory that still holds an earlier
    // frame's items; every early continue then leaves it marked as skipped.
    out[f] = {};
    if (f >= rotated_face_normals.size() || !FaceWithin(faces[f], screen.size())) continue;
    const Face& face = faces[f];
    const Vec3 &p0 = screen[face.v[0]], &p1 = screen[face.v[1]], &p2 = screen[face.v[2]];
    out[f] = PlaceNormal(width, height, (p0.x + p1.x + p2.x) * 0.33333334f, (p0.y + p1.y + p2.y) * 0.33333334f,
                         rotated_face_normals[f]);
  }
}

// A vertex without a normal gets an empty item, which also overwrites any old content of the slot.
// The screen positions are read without a test, so end must not exceed screen.size().
void PlaceVertexNormals(int width, int height, std::span<const Vec3> screen,
                        std::span<const Vec3> rotated_vertex_normals, std::span<PlacedSegment> out, std::size_t begin,
                        std::size_t end) {
  for (std::size_t v = begin; v < end; ++v)
    out[v] = v < rotated_vertex_normals.size() ? PlaceNormal(width, height, screen[v].x, screen[v].y, rotated_vertex_normals[v])
                                               : PlacedSegment{};
}

void DrawFaceNormals(const OverlayPlanes& planes, std::span<const Vec3> screen, std::span<const Face> faces,
                     std::span<const Vec3> rotated_face_normals) {
  const auto items = PlaceAll<PlacedSegment>(faces.size(), [&](std::span<PlacedSegment> out, std::size_t b, std::size_t e) {
    PlaceFaceNormals(planes.width, planes.height, screen, faces, rotated_face_normals, out, b, e);
  });
  DrawPlacedSegments(planes, items, kNormalColour);
}

void DrawVertexNormals(const OverlayPlanes& planes, std::span<const Vec3> screen,
                       std::span<const Vec3> rotated_vertex_normals) {
  const auto items = PlaceAll<PlacedSegment>(screen.size(), [&](std::span<PlacedSegment> out, std::size_t b, std::size_t e) {
    PlaceVertexNormals(planes.width, planes.height, screen, rotated_vertex_normals, out, b, e);
  });
  DrawPlacedSegments(planes, items, kNormalColour);
}

void DrawBezierNet(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                   std::span<const Vec3> screen_control_points) {
  // Indices come from the patch table and are tested before use. A segment with either end outside
  // the net's box is dropped whole, so the net can show gaps at the view's edge.
  auto segment = [&](std::uint16_t i, std::uint16_t j) {
    if (i >= screen_control_points.size() || j >= screen_control_points.size()) return;
    const ScreenPixel a = Pixel(screen_control_points[i]), b = Pixel(screen_control_points[j]);
    if (!InsideNetBox(planes, a) || !InsideNetBox(planes, b)) return;
    if (raster::InsideLineBox(a.x, a.y, b.x, b.y, planes.width, planes.height)) Segment(planes, a, b, kNetColour);
  };
  for (const procedural::PatchIndices& patch : patch_table) {
    // A patch is a 4 x 4 grid stored by rows. Row 1 joins 4-5, 5-6 and 6-7; stopping before k = 7
    // avoids a line from the end of one row to the start of the next. The loop below joins each
    // point to the one four places on, giving 12 segments in each direction.
    for (int row = 0; row < 4; ++row)
      for (int k = 4 * row; k < 4 * row + 3; ++k) segment(patch[k], patch[k + 1]);
    for (int k = 0; k < 12; ++k) segment(patch[k], patch[k + 4]);
  }
}

// The identifier is the index of the control point, not its place in the patch, so a point shared
// by several patches is drawn more than once but with the same identifier.
void DrawControlPointMarkers(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                             std::span<const Vec3> screen_control_points) {
  for (const procedural::PatchIndices& patch : patch_table)
    for (const std::uint16_t i : patch) {
      if (i >= screen_control_points.size()) continue;
      const ScreenPixel p = Pixel(screen_control_points[i]);
      DrawMarker(planes, p.x, p.y, kHandleColour, i);
    }
}

// Moves the screen position in place by the whole drag so far: from (200, 100) to (215, 90) adds
// 15 to x and takes 10 from y. It must run once per freshly transformed set of points, since a
// second call would add the displacement again.
void ApplyControlPointDrag(std::span<Vec3> screen_control_points, const BezierDrag& drag) {
  if (!drag.active || drag.grabbed_index < 0 ||
      static_cast<std::size_t>(drag.grabbed_index) >= screen_control_points.size())
    return;
  Vec3& p = screen_control_points[static_cast<std::size_t>(drag.grabbed_index)];
  p.x += static_cast<float>(drag.current.x - drag.start.x);
  p.y += static_cast<float>(drag.current.y - drag.start.y);
}

// The order matters: clearing the identifiers after the markers would erase them, and drawing the
// lines last would cover the squares.
void DrawControlNet(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                    std::span<const Vec3> screen_control_points) {
  ClearPicks(planes);
  DrawBezierNet(planes, patch_table, screen_control_points);
  DrawControlPointMarkers(planes, patch_table, screen_control_points);
}

// The mark is tested before the edge is read, and both end indices before the positions. An edge
// that fails a test, or has an end outside the box, leaves its slot empty.
void PlaceCollidedEdges(int width, int height, std::span<const Vec3> screen, std::span<const Edge> edge_list,
                        std::span<const std::uint8_t> collided_edge_marks, std::span<PlacedSegment> out,
                        std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    out[i] = {};
    if (!MarkSet(collided_edge_marks, i)) continue;
    const Edge& e = edge_list[i];
    if (e.lower >= screen.size() || e.higher >= screen.size()) continue;
    const ScreenPixel a = Pixel(screen[e.lower]), b = Pixel(screen[e.higher]);
    if (InsideNormalBox(width, height, a) && InsideNormalBox(width, height, b)) out[i] = Placed(a, b);
  }
}

void DrawCollidedEdges(const OverlayPlanes& planes, std::span<const Vec3> screen, std::span<const Edge> edge_list,
                       std::span<const std::uint8_t> collided_edge_marks) {
  const auto items = PlaceAll<PlacedSegment>(edge_list.size(), [&](std::span<PlacedSegment> out, std::size_t b, std::size_t e) {
    PlaceCollidedEdges(planes.width, planes.height, screen, edge_list, collided_edge_marks, out, b, e);
  });
  DrawPlacedSegments(planes, items, kNetColour);
}

// The state is overwritten from the chunk id before the first draw, so the same id gives the same
// colour whatever was drawn earlier. For chunk 1 the state is 0x4000 and the second argument
// 0x1800.
std::uint32_t ChunkMarkerColour(Rng16& rng, std::uint16_t chunk) {
  const std::uint16_t s = RotateRight16(chunk, 2);
  rng.state = s;
  const std::int32_t a = rng(s, RotateRight16(static_cast<std::uint16_t>(0u - s), 3));
  // The second draw starts from the state the first one left, with its two bytes exchanged, so
  // these two calls cannot be reordered.
  const auto swapped = static_cast<std::uint16_t>((rng.state >> 8) | (rng.state << 8));
  const std::int32_t b = rng(swapped, 255);
  // The low 16 bits of the first draw become bits 8 .. 23 and the low 8 bits of the second become
  // bits 0 .. 7: 0x1234 and 0x56 make 0x123456.
  return ((static_cast<std::uint32_t>(a) & 0xFFFFu) << 8 | (static_cast<std::uint32_t>(b) & 0xFFu)) & 0xFFFFFFu;
}

void PlaceChunkMarkers(int width, int height, std::span<const Vec3> screen, std::span<const Face> faces,
                       std::span<const std::uint16_t> chunk_ids, std::span<PlacedMarker> out, std::size_t begin,
                       std::size_t end) {
  // A colour depends on the chunk id alone. Faces of one chunk mostly follow each other: the
  // colour is made again only when the chunk changes.
  Rng16 rng;
  // Needed because 0 is a possible chunk id: comparing with colour_chunk alone would give a first
  // face of chunk 0 the initial colour 0.
  bool have_colour = false;
  std::uint16_t colour_chunk = 0;
  std::uint32_t colour = 0;
  for (std::size_t f = begin; f < end; ++f) {
    out[f] = {};
    if (f >= chunk_ids.size() || !FaceWithin(faces[f], screen.size())) continue;
    const Face& face = faces[f];
    const std::uint16_t c = chunk_ids[f];
    if (!have_colour || c != colour_chunk) {
      colour = ChunkMarkerColour(rng, c);
      colour_chunk = c;
      have_colour = true;
    }
    const Vec3 &p0 = screen[face.v[0]], &p1 = screen[face.v[1]], &p2 = screen[face.v[2]];
    const ScreenPixel p = RoundPixel((p0.x + p1.x + p2.x) * 0.333333f, (p0.y + p1.y + p2.y) * 0.333333f);
    // The Marker's box: 5 < x <= W - 4, 5 < y <= H - 4.
    if (p.x > 5 && p.x <= width - 4 && p.y > 5 && p.y <= height - 4)
      out[f] = {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), colour, c};
  }
}

// Gives the generator state that drawing all markers in order would leave, without drawing them.
// As ChunkMarkerColour sets the state anew for each chunk, only the last face with valid indices
// matters, so the search runs backwards and stops at the first hit. With no such face the result
// is empty.
std::optional<std::uint16_t> ChunkMarkerEndState(std::span<const Vec3> screen, std::span<const Face> faces,
                                                 std::span<const std::uint16_t> chunk_ids) {
  for (std::size_t f = std::min(faces.size(), chunk_ids.size()); f-- > 0;)
    if (FaceWithin(faces[f], screen.size())) {
      Rng16 rng;
      ChunkMarkerColour(rng, chunk_ids[f]);
      return rng.state;
    }
  return std::nullopt;
}

std::optional<std::uint16_t> DrawChunkMarkers(const OverlayPlanes& planes, std::span<const Vec3> screen,
                                              std::span<const Face> faces, std::span<const std::uint16_t> chunk_ids) {
  const auto items = PlaceAll<PlacedMarker>(faces.size(), [&](std::span<PlacedMarker> out, std::size_t b, std::size_t e) {
    PlaceChunkMarkers(planes.width, planes.height, screen, faces, chunk_ids, out, b, e);
  });
  ClearPicks(planes);
  DrawPlacedMarkers(planes, items);
  return ChunkMarkerEndState(screen, faces, chunk_ids);
}

void DrawInsideVertexMarks(const OverlayPlanes& planes, std::span<const Vec3> screen,
                           std::span<const std::uint8_t> inside_vertex_marks) {
  // The marks hold eight vertices per byte: with 4 bytes of marks and 100 vertices, only the first
  // 32 are considered.
  const std::size_t count = std::min(screen.size(), inside_vertex_marks.size() * 8);
  for (std::size_t v = 0; v < count; ++v) {
    // A set bit means no square: the squares go to the vertices whose bit is clear.
    if (MarkSet(inside_vertex_marks, v)) continue;
    const ScreenPixel p = Pixel(screen[v]);
    if (!InsideMarkBox(planes.width, planes.height, p)) continue;
    const Rows rows = SquareRows(planes, p.y - 1, p.y + 1);
    // InsideMarkBox has already kept the three columns p.x - 1 .. p.x + 1 within the view, so only
    // the rows need holding to the band.
    for (int y = rows.begin; y < rows.end; ++y) std::fill_n(planes.color + Index(planes, p.x - 1, y), 3, kInsideVertexColour);
  }
}

// The other bits of the byte are kept, by a plain read and write. Two threads setting bits in one
// byte could lose one of them, so the map is to be filled from a single thread. A bit beyond the
// map is ignored.
void SetHandleMapBit(const OverlayPlanes& planes, std::size_t p, Corner corner) {
  const std::size_t bit = HandleMapBit(p, corner);
  if (bit / 8 < planes.handle_map_bytes)
    planes.handle_map[bit / 8] = static_cast<std::uint8_t>(planes.handle_map[bit / 8] | (1u << (bit % 8)));
}

// The second corner is asked first, so where the two squares overlap it wins, just as it is
// painted last in DrawTextureArea. The result is 1 for the second corner, 2 for the first and 0
// for neither; positions beyond the map read as neither.
std::uint8_t HandleMapCorner(const std::uint8_t* handle_map, std::size_t handle_map_bytes, std::size_t p) {
  auto set = [&](std::size_t bit) { return bit / 8 < handle_map_bytes && ((handle_map[bit / 8] >> (bit % 8)) & 1u) != 0; };
  if (set(HandleMapBit(p, Corner::Second))) return 1;
  if (set(HandleMapBit(p, Corner::First))) return 2;
  return 0;
}

void DrawTextureArea(const OverlayPlanes& planes, PointF first, PointF second) {
  // Cleared before any corner is tested, so a corner that is now out of view leaves no handle
  // behind from an earlier drawing.
  std::fill_n(planes.handle_map, planes.handle_map_bytes, std::uint8_t{0});
  const ScreenPixel a = RoundPixel(first.x, first.y), b = RoundPixel(second.x, second.y);
  const int w = planes.width, h = planes.height;
  // DrawFrame tests only the first corner, against 0 < c <= clip: the clip range is the last
  // column and row, and the second corner (which a smaller view may have left outside) is
  // tested here.
  if (b.x >= 0 && b.x < w && b.y >= 0 && b.y < h) raster::DrawFrame(a.x, a.y, b.x, b.y, kNetColour, planes.color, w, w - 1, h - 1);
  auto handle = [&](ScreenPixel c, Corner corner) {
    // In a view 640 wide the centre may be at 6 .. 635, which puts the square's columns within 3
    // .. 637. The loops below rely on this, as they do no clipping and ignore the band's rows.
    if (!(c.x > 5 && c.x < w - 4 && c.y > 5 && c.y < h - 4)) return;
    for (int y = c.y - 3; y <= c.y + 2; ++y)
      for (int x = c.x - 3; x <= c.x + 2; ++x) {
        const std::size_t p = Index(planes, x, y);
        planes.color[p] = kHandleColour;
        SetHandleMapBit(planes, p, corner);
      }
  };
  handle(a, Corner::First);
  handle(b, Corner::Second);
}

}  // namespace varnel::render

namespace varnel::render {

namespace {

// A bit array with all the bytes it holds.
std::span<const std::uint8_t> Marks(const Block<std::uint8_t>& marks) { return {marks.data(), marks.capacity()}; }

// The inside-vertex marks of the vertices begin .. end - 1 in a mask (each byte a relaxed atomic
// store: squares of two workers may share bytes).
void MarkInsideVertices(const OneColourSource& s, std::uint8_t* mask, std::size_t begin, std::size_t end) {
  const auto width = static_cast<std::size_t>(s.width);
  for (std::size_t v = begin; v < end; ++v) {
    if (MarkSet(s.marks, v)) continue;
    const ScreenPixel p = RoundPixel(s.screen[v].x, s.screen[v].y);
    if (!InsideMarkBox(s.width, s.height, p)) continue;
    // The box test guarantees p.x and p.y of at least 4, so the subtractions stay positive before
    // they are widened. Relaxed stores suffice: all write the same value, and the release
    // increment of plan.marked publishes them.
    std::uint8_t* row = mask + static_cast<std::size_t>(p.y - 1) * width + static_cast<std::size_t>(p.x - 1);
    for (int y = 0; y < 3; ++y, row += width)
      for (int x = 0; x < 3; ++x) std::atomic_ref<std::uint8_t>(row[x]).store(1, std::memory_order_relaxed);
  }
}

// The rows of tile t of a view's mask and picture: t kMarkerTileRows .. (t + 1) kMarkerTileRows - 1.
std::size_t TileStart(int t, int height, std::size_t width) {
  // Held to the height so that the last tile may be shorter; the start of tile t + 1 serves as the
  // end of tile t.
  return static_cast<std::size_t>(std::min(t * kMarkerTileRows, height)) * width;
}

}  // namespace

OverlayPlanes OverlayPlanesOf(const ViewPlanes& planes) {
  return {planes.color, planes.pick, planes.handle_map, planes.handle_map_bytes, planes.width, planes.height};
}

// The bound for all index ranges handed to the placing functions. For inside vertices it is also
// limited by the number of mark bits, so MarkInsideVertices never asks for a bit past the array.
std::size_t OneColourSource::Count() const {
  switch (kind) {
    case OneColourKind::FaceNormals: return faces.size();
    case OneColourKind::VertexNormals: return screen.size();
    case OneColourKind::CollidedEdges: return edges.size();
    case OneColourKind::InsideVertices: return std::min(screen.size(), marks.size() * 8);
  }
  return 0;
}

std::uint32_t OneColourSource::Colour() const {
  switch (kind) {
    case OneColourKind::FaceNormals:
    case OneColourKind::VertexNormals: return kNormalColour;
    case OneColourKind::CollidedEdges: return kNetColour;
    case OneColourKind::InsideVertices: return kInsideVertexColour;
  }
  return 0;
}

// Inside vertices have no segments; MarkColourMask sends them straight to MarkInsideVertices.
void PlaceSegments(const OneColourSource& s, std::span<PlacedSegment> out, std::size_t begin, std::size_t end) {
  switch (s.kind) {
    case OneColourKind::FaceNormals: PlaceFaceNormals(s.width, s.height, s.screen, s.faces, s.normals, out, begin, end); break;
    case OneColourKind::VertexNormals: PlaceVertexNormals(s.width, s.height, s.screen, s.normals, out, begin, end); break;
    case OneColourKind::CollidedEdges: PlaceCollidedEdges(s.width, s.height, s.screen, s.edges, s.marks, out, begin, end); break;
    case OneColourKind::InsideVertices: break;
  }
}

namespace {

// A source of the kind on the frame's view and screen positions.
OneColourSource SourceOf(const FrameInput& frame, OneColourKind kind) {
  // Sets only what the kinds share; the caller adds the faces, normals, edges or marks that its
  // kind reads.
  OneColourSource s;
  s.kind = kind;
  s.width = frame.planes.width;
  s.height = frame.planes.height;
  s.screen = HeldSpan(frame.mesh.screen_vertices, frame.mesh.vertex_count);
  return s;
}

}  // namespace

std::optional<OneColourSource> NormalsSource(const FrameInput& frame, NormalsOverlay kind) {
  const MeshStore& m = frame.mesh;
  if (kind == NormalsOverlay::Faces) {
    OneColourSource s = SourceOf(frame, OneColourKind::FaceNormals);
    s.faces = HeldSpan(m.faces, m.face_count);
    s.normals = HeldSpan(m.rotated_face_normals, m.face_count);
    return s;
  }
  if (kind == NormalsOverlay::Vertices) {
    OneColourSource s = SourceOf(frame, OneColourKind::VertexNormals);
    s.normals = HeldSpan(m.rotated_vertex_normals, m.vertex_count);
    return s;
  }
  return std::nullopt;
}

std::optional<OneColourSource> CollidedEdgesSource(const FrameInput& frame) {
  const MeshStore& m = frame.mesh;
  if (!m.collided_edge_marks) return std::nullopt;
  OneColourSource s = SourceOf(frame, OneColourKind::CollidedEdges);
  s.edges = HeldSpan(m.edge_list, m.edge_count);
  s.marks = Marks(m.collided_edge_marks);
  return s;
}

std::optional<OneColourSource> InsideVerticesSource(const FrameInput& frame) {
  const MeshStore& m = frame.mesh;
  if (!m.inside_vertex_marks) return std::nullopt;
  OneColourSource s = SourceOf(frame, OneColourKind::InsideVertices);
  s.marks = Marks(m.inside_vertex_marks);
  return s;
}

// Prepares the memory and the numbers of work pieces before the workers share the plan. Its atomic
// counters are not reset here, so a plan that has been used cannot be run again as it stands.
void PlanColourMask(const FrameInput& frame, const OneColourSource& source, Block<std::uint8_t>& mask,
                    Block<std::uint8_t>* segment_items, ColourMaskPlan& plan) {
  plan.source = source;
  // Segments without a block for their placing are not drawn.
  const std::size_t count = source.Segments() && !segment_items ? 0 : source.Count();
  if (source.Segments() && segment_items)
    plan.items = {ScratchFor<PlacedSegment>(*segment_items, frame.memory, count), count};
  const std::size_t bytes = frame.planes.Size();
  plan.mask = ScratchFor<std::uint8_t>(mask, frame.memory, bytes);
  // Both counts are rounded up to take in a shorter last piece: a 640 x 480 mask of 307200 bytes
  // makes 5 pieces, and 2500 elements make 3 ranges.
  plan.clears = static_cast<std::uint32_t>((bytes + kMaskClearBytes - 1) / kMaskClearBytes);
  plan.ranges = static_cast<std::uint32_t>((count + kSegmentRange - 1) / kSegmentRange);
}

// May be run by several workers at once. They share the work through the plan's counters: each
// fetch_add hands out a piece or range number once, and a number past the end stops the loop.
void MarkColourMask(ColourMaskPlan& plan) {
  const OneColourSource& source = plan.source;
  const std::size_t bytes = static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height);
  for (std::uint32_t c = plan.next_clear.fetch_add(1, std::memory_order_relaxed); c < plan.clears;
       c = plan.next_clear.fetch_add(1, std::memory_order_relaxed)) {
    const std::size_t begin = c * kMaskClearBytes;
    // The last piece may be shorter: for 307200 bytes the fifth starts at 262144 and clears 45056.
    std::memset(plan.mask + begin, 0, std::min(bytes - begin, kMaskClearBytes));
    plan.cleared.fetch_add(1, std::memory_order_release);
  }
  // A worker finding every range taken leaves at once; the others mark only into a clear mask.
  if (plan.next_range.load(std::memory_order_relaxed) >= plan.ranges) return;
  // A piece cleared after a line had been marked in it would wipe out part of that line, so
  // marking waits for all pieces, including those of other workers.
  AwaitCount(plan.cleared, plan.clears);
  const std::size_t count = source.Segments() ? plan.items.size() : source.Count();
  for (std::uint32_t r = plan.next_range.fetch_add(1, std::memory_order_relaxed); r < plan.ranges;
       r = plan.next_range.fetch_add(1, std::memory_order_relaxed)) {
    const std::size_t begin = r * kSegmentRange, end = std::min(count, begin + kSegmentRange);
    if (source.Segments()) {
      // Placing and marking a range on the same worker means the items need no synchronisation
      // between the two steps.
      PlaceSegments(source, plan.items, begin, end);
      for (std::size_t i = begin; i < end; ++i) {
        const PlacedSegment& s = plan.items[i];
        if (s.x0 != kSkipped) raster::LineRunMask(s.x0, s.y0, s.x1, s.y1, plan.mask, source.width);
      }
    } else {
      MarkInsideVertices(source, plan.mask, begin, end);
    }
    plan.marked.fetch_add(1, std::memory_order_release);
  }
}

// Workers first help with whatever marking is left, then paint the marked pixels tile by tile.
// Tiles are disjoint runs of rows, so no two workers write the same pixel of the picture.
void FillColourMask(const FrameInput& frame, ColourMaskPlan& plan) {
  const int height = plan.source.height;
  const int tiles = (height + kMarkerTileRows - 1) / kMarkerTileRows;
  const auto width = static_cast<std::size_t>(plan.source.width);
  const std::uint32_t colour = plan.source.Colour();
  std::uint32_t* const color = frame.planes.color;
  frame.workers.Spread(
      [&](std::uint32_t) {
        MarkColourMask(plan);
        // A segment of any range may cross any tile, so no tile can be painted until all ranges
        // are marked.
        AwaitCount(plan.marked, plan.ranges);
        for (int t = plan.next_tile.fetch_add(1, std::memory_order_relaxed); t < tiles;
             t = plan.next_tile.fetch_add(1, std::memory_order_relaxed)) {
          const std::size_t first = TileStart(t, height, width), end = TileStart(t + 1, height, width);
          raster::FillMarked(plan.mask + first, color + first, end - first, colour);
        }
      },
      OverlayBandCount());
}

void DrawBezierOverlay(const FrameInput& frame) {
  procedural::BezierPatches& bezier = frame.bezier;
  const std::span<Vec3> points(bezier.screen_control_points.data(),
                               std::min<std::size_t>(bezier.control_point_count, bezier.screen_control_points.size()));
  // Done once on the calling thread before the bands start. Inside the band callback every worker
  // would add the displacement again, while others read the same points.
  ApplyControlPointDrag(points, frame.edit.bezier_drag);
  DrawInBands(frame.workers, OverlayPlanesOf(frame.planes),
              [&](const OverlayPlanes& band) { DrawControlNet(band, bezier.patch_table, points); });
}

// A false result means no chunk markers: there are no chunks, or not every face has an id. The
// plan is then not filled in and must not be used. When filled, its spans refer to the mesh
// arrays, which must stay in place until the markers are drawn.
bool PlanChunkMarkers(const FrameInput& frame, ChunkMarkerPlan& plan) {
  const MeshStore& m = frame.mesh;
  if (m.chunk_count == 0 || !m.chunk_ids.holds(m.face_count)) return false;
  plan.screen = HeldSpan(m.screen_vertices, m.vertex_count);
  plan.faces = HeldSpan(m.faces, m.face_count);
  plan.ids = HeldSpan(m.chunk_ids, m.face_count);
  plan.width = frame.planes.width;
  plan.height = frame.planes.height;
  FrameScratch& scratch = frame.scratch;
  PlanMarkers(frame, plan.faces.size(), {scratch.overlay_items, scratch.overlay_lists, scratch.overlay_starts},
              plan.markers);
  return true;
}

namespace {

// The callable holds a reference to the plan, which must outlive it. Both users go through it, so
// a marker comes out the same whichever of them places it.
auto PlaceOf(const ChunkMarkerPlan& plan) {
  return [&plan](std::span<PlacedMarker> out, std::size_t b, std::size_t e) {
    PlaceChunkMarkers(plan.width, plan.height, plan.screen, plan.faces, plan.ids, out, b, e);
  };
}

}  // namespace

void PlaceChunkMarkerRanges(ChunkMarkerPlan& plan) { PlaceMarkerRanges(plan.markers, PlaceOf(plan)); }

void DrawChunkMarkers(const FrameInput& frame, ChunkMarkerPlan& plan) {
  // The markers replace every identifier drawn before them. The frame starts from a clear
  // PickBuffer, and of the overlays before these only the control-point markers draw into it.
  if (frame.options.bezier_overlay)
    DrawMarkerTiles(frame, plan.markers, PlaceOf(plan), kClearPicks);
  else
    DrawMarkerTiles(frame, plan.markers, PlaceOf(plan), kNoTileStart);
  // The workers colour with generators of their own, so the frame's generator is set here once, to
  // the state a single pass in face order would leave. With no drawable face it keeps its state.
  if (const std::optional<std::uint16_t> state = ChunkMarkerEndState(plan.screen, plan.faces, plan.ids))
    frame.rng.state = *state;
}

void DrawTextureArea(const FrameInput& frame) {
  DrawTextureArea(OverlayPlanesOf(frame.planes), frame.view.texture_area_first, frame.view.texture_area_second);
}

}  // namespace varnel::render
