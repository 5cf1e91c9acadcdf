// The Bezier control net and its control-point markers.

#include "render/control_net_overlay.h"

#include <algorithm>
#include <array>

#include "render/marker_plan.h"

namespace varnel::render {

namespace {

// The control net tests its ends against 0 < c <= W - 1 (x) and H - 1 (y).
inline bool InsideNetBox(const OverlayPlanes& planes, ScreenPixel p) {
  // Row 0 and column 0 are excluded but the last ones are not: a width of 100 admits x from 1 to
  // 99.
  return p.x > 0 && p.x <= planes.width - 1 && p.y > 0 && p.y <= planes.height - 1;
}

}  // namespace

void DrawBezierNet(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                   std::span<const math::Vec3> screen_control_points) {
  // Indices are tested before the points are read, and a segment failing any test is left out
  // alone; the rest of its patch is still drawn.
  auto segment = [&](std::uint16_t i, std::uint16_t j) {
    if (i >= screen_control_points.size() || j >= screen_control_points.size()) return;
    const ScreenPixel a = Pixel(screen_control_points[i]), b = Pixel(screen_control_points[j]);
    if (!InsideNetBox(planes, a) || !InsideNetBox(planes, b)) return;
    if (raster::InsideLineBox(a.x, a.y, b.x, b.y, planes.width, planes.height))
      DrawSegmentRows(planes, a, b, kNetColour);
  };
  for (const procedural::PatchIndices& patch : patch_table) {
    // k stops one short of the row's end, so that no segment joins a row to the next: row 1 draws
    // 4-5, 5-6 and 6-7.
    for (int row = 0; row < 4; ++row)
      for (int k = 4 * row; k < 4 * row + 3; ++k) segment(patch[k], patch[k + 1]);
    // Stopping at 11 keeps k + 4 within the 16 indices; the last segment is 11-15.
    for (int k = 0; k < 12; ++k) segment(patch[k], patch[k + 4]);
  }
}

void DrawControlPointMarkers(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                             std::span<const math::Vec3> screen_control_points) {
  for (const procedural::PatchIndices& patch : patch_table)
    for (const std::uint16_t i : patch) {
      // The skip comes before both the read of the point and the use of i as the marker's
      // identifier.
      if (i >= screen_control_points.size()) continue;
      const ScreenPixel p = Pixel(screen_control_points[i]);
      DrawMarker(planes, p.x, p.y, kHandleColour, i);
    }
}

// The delta is added in place, so a second call on the same positions would move the point twice.
// A drag from (100, 50) to (110, 45) adds 10 to x and takes 5 from y; z stays as it is.
void ApplyControlPointDrag(std::span<math::Vec3> screen_control_points, const procedural::BezierDrag& drag) {
  if (!drag.active || drag.grabbed_index < 0 ||
      static_cast<std::size_t>(drag.grabbed_index) >= screen_control_points.size())
    return;
  math::Vec3& p = screen_control_points[static_cast<std::size_t>(drag.grabbed_index)];
  p.x += static_cast<float>(drag.current.x - drag.start.x);
  p.y += static_cast<float>(drag.current.y - drag.start.y);
}

void DrawControlNet(const OverlayPlanes& planes, std::span<const procedural::PatchIndices> patch_table,
                    std::span<const math::Vec3> screen_control_points) {
  // The order matters: identifiers are cleared before the markers write theirs, and the markers
  // come after the net so that they lie over its lines.
  ClearPicks(planes);
  DrawBezierNet(planes, patch_table, screen_control_points);
  DrawControlPointMarkers(planes, patch_table, screen_control_points);
}

void DrawBezierOverlay(const FrameInput& frame) {
  const procedural::BezierPatches& bezier = frame.bezier;
  std::array<math::Vec3, procedural::kMaxControlPoints>& screen = frame.geometry.control_points.points;
  // The count is held to the array's size, and the span refers to the frame's own points, so the
  // drag below changes them there.
  const std::span<math::Vec3> points(screen.data(), std::min<std::size_t>(bezier.control_point_count, screen.size()));
  // Applied once before the bands start: inside the band function it would be added again for each
  // band, while other bands read the same points.
  ApplyControlPointDrag(points, frame.edit.bezier_drag);
  DrawInBands(frame.workers, OverlayPlanesOf(frame.planes),
              [&](const OverlayPlanes& band) { DrawControlNet(band, bezier.patch_table, points); });
}

}  // namespace varnel::render
