// Pickable markers, and the lists and scratch of the marker plans.

#include "render/marker_plan.h"

namespace varnel::render {

void DrawPlacedMarkers(const OverlayPlanes& planes, std::span<const PlacedMarker> markers) {
  for (const PlacedMarker& m : markers) DrawPlacedMarker(planes, m);
}

void ListMarkersByTile(std::span<const PlacedMarker> items, std::size_t begin, std::size_t end, int height,
                       int tiles, std::uint32_t* starts, PlacedMarker* entries) {
  // The cursors sit just after the tiles + 1 starts, within the range_words that PlanMarkerTiling
  // allots.
  std::uint32_t* cursor = starts + tiles + 1;
  std::fill(cursor, cursor + tiles, 0u);
  // The tiles t0 .. t1 of a marker's rows in the view (t0 > t1: none).
  auto tiles_of = [height](const PlacedMarker& m, int& t0, int& t1) {
    // A marker covers at most the six rows y - 3 .. y + 2.
    const int first = std::max(m.y - 3, 0), last = std::min(m.y + 2, height - 1);
    t0 = first / kOverlayTileRows;
    t1 = m.x == kSkipped || first > last ? t0 - 1 : last / kOverlayTileRows;
  };
  for (std::size_t i = begin; i < end; ++i) {
    int t0, t1;
    tiles_of(items[i], t0, t1);
    for (int t = t0; t <= t1; ++t) ++cursor[t];
  }
  // Each range writes from twice its first item, so ranges can't overlap as long as a marker meets
  // at most two tiles: items from 1024 on go to entries from 2048 on.
  auto next = static_cast<std::uint32_t>(2 * begin);
  for (int t = 0; t < tiles; ++t) {
    // Counts become starts: 3, 0, 2 from entry 0 give starts 0, 3, 3 and an end of 5.
    starts[t] = next;
    next += cursor[t];
    cursor[t] = starts[t];
  }
  starts[tiles] = next;
  for (std::size_t i = begin; i < end; ++i) {
    int t0, t1;
    tiles_of(items[i], t0, t1);
    // The second walk keeps the items' order within each tile.
    for (int t = t0; t <= t1; ++t) entries[cursor[t]++] = items[i];
  }
}

void PlanMarkerTiling(const FrameInput& frame, std::size_t count, const MarkerScratch& scratch, MarkerTiling& tiling) {
  tiling.height = std::max(frame.planes.height, 0);
  // Rounded up, so a partly filled last tile counts.
  tiling.tiles = (tiling.height + kOverlayTileRows - 1) / kOverlayTileRows;
  constexpr std::size_t kRange = 1024;
  // 5000 markers make 4 ranges; none at all still make one.
  tiling.ranges = static_cast<std::uint32_t>(std::clamp<std::size_t>(count / kRange, 1, 4 * OverlayBandCount(frame.workers)));
  // Each range's tile starts, then room for as many cursors while it lists.
  tiling.range_words = 2 * (static_cast<std::size_t>(tiling.tiles) + 1);
  tiling.items = {ScratchFor<PlacedMarker>(scratch.items, frame.memory, count), count};
  tiling.entries = ScratchFor<PlacedMarker>(scratch.lists, frame.memory, 2 * count);
  tiling.starts = ScratchFor<std::uint32_t>(scratch.starts, frame.memory, tiling.ranges * tiling.range_words);
}

}  // namespace varnel::render
