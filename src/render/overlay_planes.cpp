// The overlays' planes and bands, the wait of their steps, and the placed segments drawn.

#include "render/overlay_planes.h"

#include <emmintrin.h>

#include <thread>


namespace varnel::render {

// The band keeps its defaults, 0 and INT_MAX, which BandRows cuts to the view.
OverlayPlanes OverlayPlanesOf(const ViewPlanes& planes) {
  return {planes.color, planes.pick, planes.handle_map, planes.handle_map_bytes, planes.width, planes.height};
}

std::uint32_t OverlayBandCount(const platform::Workers& workers) {
  return std::clamp<std::uint32_t>(workers.Threads(), platform::kFanOutWorkers, platform::kMaxSpreadWorkers);
}

OverlayPlanes OverlayBand(const OverlayPlanes& planes, std::uint32_t index, std::uint32_t count) {
  OverlayPlanes band = planes;
  // A negative height becomes 0 before the unsigned cast, and 64 bits keep height * index from
  // overflowing.
  const std::uint64_t height = static_cast<std::uint32_t>(std::max(planes.height, 0));
  // Each band ends where the next begins, so no row is missed or drawn twice: 10 rows in 4 bands
  // split at 0, 2, 5, 7, 10. count must not be 0.
  band.row_begin = static_cast<int>(height * index / count);
  band.row_end = static_cast<int>(height * (index + 1) / count);
  return band;
}

void DrawInBands(platform::Workers& workers, const OverlayPlanes& planes,
                 const std::function<void(const OverlayPlanes&)>& draw) {
  // One count serves both the split and Spread, so the bands add up to the whole view.
  const std::uint32_t count = OverlayBandCount(workers);
  workers.Spread([&](std::uint32_t i) { draw(OverlayBand(planes, i, count)); }, count);
}

void AwaitCount(const std::atomic<std::uint32_t>& done, std::uint32_t count) {
  // The acquire load pairs with the release increment in PlaceMarkerRanges: once count is reached,
  // the placed markers and lists are visible here.
  for (int spins = 0; done.load(std::memory_order_acquire) < count; ++spins) {
    if (spins < 4096) {
      _mm_pause();
    } else {
      std::this_thread::yield();  // the worker still at it may need this processor
    }
  }
}

void ClearPicks(const OverlayPlanes& planes) {
  const BandRowRange band = BandRows(planes);
  // An empty band would hand std::fill a reversed range.
  if (band.begin >= band.end) return;
  std::fill(planes.pick + PixelIndex(planes, 0, band.begin), planes.pick + PixelIndex(planes, 0, band.end),
            0xFFFFFFFFu);
}

void DrawPlacedSegments(const OverlayPlanes& planes, std::span<const PlacedSegment> segments, std::uint32_t colour) {
  // x0 alone tells a skipped segment; its other fields are then meaningless.
  for (const PlacedSegment& s : segments)
    if (s.x0 != kSkipped) DrawSegmentRows(planes, {s.x0, s.y0}, {s.x1, s.y1}, colour);
}

}  // namespace varnel::render
