// Pickable markers (6 x 6 squares of colour with their identifier in the PickBuffer under them),
// and the plan that draws the markers of many elements on the frame's workers, one template for
// every such overlay (the chunk markers, the mesh-edit markers): the elements placed in ranges,
// the placed markers listed per tile of rows, the tiles drawn in element order.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/memory.h"
#include "render/frame_input.h"
#include "render/overlay_planes.h"

namespace varnel::render {

// A marker once placed: its centre (x = kSkipped: none), colour and pick identifier.
struct PlacedMarker {
  std::int16_t x = kSkipped, y = 0;
  std::uint32_t colour = 0, id = 0;
};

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
// A placed marker's square, its rows of the band; a skipped one draws nothing.
inline void DrawPlacedMarker(const OverlayPlanes& planes, const PlacedMarker& m) {
  if (m.x != kSkipped && m.y + 3 > planes.row_begin && m.y - 3 < planes.row_end) DrawPickSquare(planes, m.x, m.y, m.colour, m.id);
}
// The band's rows of the placed markers, in order.
void DrawPlacedMarkers(const OverlayPlanes& planes, std::span<const PlacedMarker> markers);
// The pickable Marker: that square, drawn only when 5 < x <= W - 4 and 5 < y <= H - 4.
inline void DrawMarker(const OverlayPlanes& planes, int x, int y, std::uint32_t colour, std::uint32_t id) {
  if (x > 5 && x <= planes.width - 4 && y > 5 && y <= planes.height - 4) DrawPickSquare(planes, x, y, colour, id);
}

// Markers in two steps on the frame's workers, with count items obtained in the frame's scratch
// (on the frame thread). First the elements, in ranges of a few per worker taken one at a time:
// placed, and the range's markers listed for every tile of rows they reach (a
// marker is 6 rows high: at most two tiles), in element order. Then, when every range is placed,
// the tiles, again taken one at a time: start_tile(tile planes), then each listed marker drawn in
// the tile's rows, the ranges' lists one after another, so in element order as a draw of the
// whole view would; a tile writes only its rows. Taken one at a time, the ranges and tiles go to
// whichever workers are awake, and a worker woken late finds the work done.

// Range r's lists: for tile t, entries[starts[t] .. starts[t + 1] - 1], copies of the markers of
// elements begin .. end - 1 (a tile then reads its markers in order), whose entries lie from
// 2 begin on. starts holds 2 (tiles + 1) words: the starts, then the cursors of the listing.
void ListMarkersByTile(std::span<const PlacedMarker> items, std::size_t begin, std::size_t end, int height,
                       int tiles, std::uint32_t* starts, PlacedMarker* entries);

// The scratch of one plan: the placed markers, their lists and the lists' starts.
struct MarkerScratch {
  platform::Block<std::uint8_t>& items;
  platform::Block<std::uint8_t>& lists;
  platform::Block<std::uint8_t>& starts;
};
// The state of one such draw, whatever its markers: the scratch, and the ranges and tiles still to
// take.
struct MarkerTiling {
  std::span<PlacedMarker> items;
  PlacedMarker* entries = nullptr;
  std::uint32_t* starts = nullptr;
  std::size_t range_words = 0;
  std::uint32_t ranges = 0;
  int tiles = 0, height = 0;
  std::atomic<std::uint32_t> next_range{0}, placed{0};
  std::atomic<int> next_tile{0};
};
// The tiling of count markers over the frame's view, its scratch obtained in the blocks given.
// Frame thread.
void PlanMarkerTiling(const FrameInput& frame, std::size_t count, const MarkerScratch& scratch, MarkerTiling& tiling);

// The plan of one overlay's markers. Its Source holds what the markers are placed from and says
//   std::size_t Count() const;  // the elements, one marker (or none) each
//   void Place(std::span<PlacedMarker> out, std::size_t begin, std::size_t end) const;
//                               // out[i] for the elements begin .. end - 1
// Made on the frame thread (the overlay fills source, then PlanMarkers obtains the scratch);
// PlaceMarkerRanges may then run on any workers, also beside other work (the raster pass), and
// DrawMarkerTiles finishes on the frame's workers.
template <class Source>
struct MarkerPlan : MarkerTiling {
  Source source;
};
template <class Source>
void PlanMarkers(const FrameInput& frame, const MarkerScratch& scratch, MarkerPlan<Source>& plan) {
  PlanMarkerTiling(frame, plan.source.Count(), scratch, plan);
}

// Takes ranges until none is left: each placed, then listed by tile. Any worker.
template <class Source>
void PlaceMarkerRanges(MarkerPlan<Source>& plan) {
  const std::uint64_t n = plan.items.size();
  for (std::uint32_t r = plan.next_range.fetch_add(1, std::memory_order_relaxed); r < plan.ranges;
       r = plan.next_range.fetch_add(1, std::memory_order_relaxed)) {
    const std::size_t begin = n * r / plan.ranges, end = n * (r + 1) / plan.ranges;
    plan.source.Place(plan.items, begin, end);
    ListMarkersByTile(plan.items, begin, end, plan.height, plan.tiles, plan.starts + r * plan.range_words,
                      plan.entries);
    plan.placed.fetch_add(1, std::memory_order_release);
  }
}

// Frame thread, on the frame's workers: the ranges not yet placed, then, once every range is, the
// tiles, each begun with start_tile(tile planes).
template <class Source, class StartTile>
void DrawMarkerTiles(const FrameInput& frame, MarkerPlan<Source>& plan, StartTile&& start_tile) {
  const OverlayPlanes planes = OverlayPlanesOf(frame.planes);
  frame.workers.Spread(
      [&](std::uint32_t) {
        PlaceMarkerRanges(plan);
        // Every range is taken: the tiles start once those still being placed are done.
        AwaitCount(plan.placed, plan.ranges);
        for (int t = plan.next_tile.fetch_add(1, std::memory_order_relaxed); t < plan.tiles;
             t = plan.next_tile.fetch_add(1, std::memory_order_relaxed)) {
          OverlayPlanes tile = planes;
          tile.row_begin = t * kOverlayTileRows;
          tile.row_end = std::min(plan.height, tile.row_begin + kOverlayTileRows);
          start_tile(tile);
          for (std::uint32_t r = 0; r < plan.ranges; ++r) {
            const std::uint32_t* s = plan.starts + r * plan.range_words;
            for (std::uint32_t k = s[t]; k < s[t + 1]; ++k) DrawPlacedMarker(tile, plan.entries[k]);
          }
        }
      },
      OverlayBandCount(frame.workers));
}

// No start for the tile, or the PickBuffer's clear (lambdas: the tile loop inlines them).
inline constexpr auto kNoTileStart = [](const OverlayPlanes&) {};
inline constexpr auto kClearPicks = [](const OverlayPlanes& tile) { ClearPicks(tile); };

}  // namespace varnel::render
