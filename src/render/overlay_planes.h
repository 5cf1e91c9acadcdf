// What every view overlay draws with: the planes it writes (the picture, the PickBuffer and the
// HandleMap) and the band of rows it may write, the bands the workers draw in, the overlays'
// colours, and the pieces shared by the overlays of many elements: screen positions rounded to
// pixels, segments placed before they are drawn, the face and mark tests.
//
// An overlay routine takes its planes and arrays as parameters, writes only the rows of its
// planes' band, and draws there what the whole view would hold, so that workers drawing one band
// each (DrawInBands) make the picture one call over the whole view makes. Overlays run after the
// raster pass, on centred screen positions; anything that would leave its box is skipped whole.
#pragma once

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "math/vec.h"
#include "mesh/mesh_store.h"
#include "platform/memory.h"
#include "platform/workers.h"
#include "raster/face_corners.h"
#include "raster/line_fillers.h"
#include "raster/raster_types.h"
#include "render/frame_input.h"

namespace varnel::render {

// Overlay colours (32-bit pixels, blue in the lowest byte).
inline constexpr std::uint32_t kNormalColour = 0x0000FFFFu;
inline constexpr std::uint32_t kNetColour = 0x0000FF00u;  // control net, collided edges, texture area
inline constexpr std::uint32_t kHandleColour = 0x00FFFF00u;  // control points, texture-area handles
inline constexpr std::uint32_t kInsideVertexColour = 0x000FFFFFu;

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
// The planes of the frame as the overlays see them: the whole view.
OverlayPlanes OverlayPlanesOf(const ViewPlanes& planes);

// Pixel (x, y)'s index in the planes.
inline std::size_t PixelIndex(const OverlayPlanes& planes, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(planes.width) + static_cast<std::size_t>(x);
}
// The rows begin .. end - 1 of the band that lie in the view.
struct BandRowRange {
  int begin, end;
};
inline BandRowRange BandRows(const OverlayPlanes& planes) {
  return {std::max(planes.row_begin, 0), std::min(planes.row_end, planes.height)};
}

// How many workers draw the frame's overlays: one per thread the workers may use (the cap, else
// the processors), at least the fan-out's four and at most kMaxSpreadWorkers (a 30-pixel normal or
// a marker per face is many scattered pixels, and every processor takes its share).
std::uint32_t OverlayBandCount(const platform::Workers& workers);
// The same planes with band `index` of `count` bands of rows: Share(H, index) ..
// Share(H, index + 1) - 1, Share(H, i) = H i / count.
OverlayPlanes OverlayBand(const OverlayPlanes& planes, std::uint32_t index, std::uint32_t count);
// Runs draw once per band on OverlayBandCount(workers) workers, each with its band's planes, and returns
// when all have drawn. The draw must write only its band (every overlay routine does) and read
// nothing another band writes.
void DrawInBands(platform::Workers& workers, const OverlayPlanes& planes,
                 const std::function<void(const OverlayPlanes&)>& draw);
// The frame's overlays of many elements end in tiles of this many rows (tile t: rows
// t kOverlayTileRows .. (t + 1) kOverlayTileRows - 1), each drawn whole by one worker.
inline constexpr int kOverlayTileRows = 16;
// Waits until `done` reaches `count` (the other workers' share of a step in progress): the
// overlays drawn in steps on the workers (MarkerPlan, ColourMaskPlan) start a step so.
void AwaitCount(const std::atomic<std::uint32_t>& done, std::uint32_t count);

// The PickBuffer's rows of the band filled with all ones (nothing picked), before an overlay
// writes identifiers.
void ClearPicks(const OverlayPlanes& planes);

// Screen positions rounded to the nearest pixel (ties to even), saturated to 16 bits.
struct ScreenPixel {
  int x = 0, y = 0;
};
inline ScreenPixel RoundPixel(float x, float y) { return {raster::RoundSaturate16(x), raster::RoundSaturate16(y)}; }
inline ScreenPixel Pixel(const math::Vec3& p) { return RoundPixel(p.x, p.y); }

// The box the normals and collided edges hold both ends in: 4 < c <= W - 4 (x) and H - 4 (y).
inline bool InsideNormalBox(int width, int height, ScreenPixel p) {
  return p.x > 4 && p.x <= width - 4 && p.y > 4 && p.y <= height - 4;
}

// Whether bit i of a bit array (bit i mod 8 of byte i / 8) is set; bits past its end are clear.
inline bool MarkSet(std::span<const std::uint8_t> marks, std::size_t i) {
  return i / 8 < marks.size() && ((marks[i / 8] >> (i % 8)) & 1u) != 0;
}
// An array of the mesh as a span of count elements; empty where it is missing or too small.
template <class T>
std::span<const T> HeldSpan(const platform::Block<T>& block, std::size_t count) {
  return block.holds(count) ? std::span<const T>(block.data(), count) : std::span<const T>();
}

// The overlays of many elements (normals, collided edges, chunk and mesh-edit markers) first place
// every element (its rounded ends or marker position once it has passed its box, or skipped), then
// draw the placed items; the frame's forms share both steps out among the workers (MarkerPlan,
// ColourMaskPlan), the one-call forms run both on the calling thread (PlaceAll).
inline constexpr std::int16_t kSkipped = INT16_MIN;
struct PlacedSegment {
  std::int16_t x0 = kSkipped, y0 = 0, x1 = 0, y1 = 0;
};
inline PlacedSegment Placed(ScreenPixel a, ScreenPixel b) {
  return {static_cast<std::int16_t>(a.x), static_cast<std::int16_t>(a.y), static_cast<std::int16_t>(b.x),
          static_cast<std::int16_t>(b.y)};
}
// The band's rows of LineRun from a to b in one colour; most segments miss a band, and are let go
// before the walk. The caller keeps the segment inside the view.
inline void DrawSegmentRows(const OverlayPlanes& planes, ScreenPixel a, ScreenPixel b, std::uint32_t colour) {
  const BandRowRange band = BandRows(planes);
  if (std::max(a.y, b.y) < band.begin || std::min(a.y, b.y) >= band.end) return;
  raster::LineRunRows(a.x, a.y, b.x, b.y, colour, planes.color, planes.width, band.begin, band.end);
}
// The band's rows of the placed segments in one colour, in order; skipped ones draw nothing.
void DrawPlacedSegments(const OverlayPlanes& planes, std::span<const PlacedSegment> segments, std::uint32_t colour);

// Every one of count elements placed by place(items, 0, count), on the calling thread.
template <class Item, class Place>
std::vector<Item> PlaceAll(std::size_t count, Place&& place) {
  std::vector<Item> items(count);
  place(std::span<Item>(items), 0, count);
  return items;
}

}  // namespace varnel::render
