// DrawPipeEditor: the curve's dots, the control polygon and the handles.

#include "render/pipe_editor.h"

#include <algorithm>
#include <cstddef>

#include "raster/line_fillers.h"
#include "raster/raster_types.h"
#include "render/geometry.h"

namespace varnel::render {
namespace {

// Draws the pipe editor's picture straight into the colour and pick planes. The FrameInput
// overload checks the planes, derives rotation and drag from the frame, then calls the other
// overload, which does no such checks. That one projects the pipe first and draws from the
// projected points in three passes, so lines cover dots and handles cover both.
struct Pixel {
  int x = 0, y = 0;
};

Pixel Rounded(const math::Vec3& p) { return {raster::RoundSaturate16(p.x), raster::RoundSaturate16(p.y)}; }

bool InView(const Pixel& p, const ViewPlanes& planes) {
  return p.x >= 0 && p.x < planes.width && p.y >= 0 && p.y < planes.height;
}

// Row-major index. A negative x or y would wrap to a huge value, so callers test bounds first.
std::size_t At(const ViewPlanes& planes, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(planes.width) + static_cast<std::size_t>(x);
}

// The handle's 6 x 6 square stays inside the view: x - 3 >= 1 and x + 2 <= W - 3.
constexpr int kHandleMargin = 4;

}  // namespace

PipeEditorCounts DrawPipeEditor(const procedural::LongPipe& pipe, procedural::PipeProjection& projection,
                                procedural::CurveBasis basis, const math::Mat3& view_transform, std::int32_t selection,
                                math::Point16 displacement, const ViewPlanes& planes) {
  PipeEditorCounts counts;
  // Integer halves: a width of 101 gives centre 50.
  const math::Vec3 centre{static_cast<float>(planes.width / 2), static_cast<float>(planes.height / 2), 0.0f};
  procedural::ProjectPipe(pipe, projection, basis, view_transform, centre, selection, displacement);

  // The smaller count keeps the loop within the points the projection holds.
  const std::uint32_t dots = std::min(procedural::PipeDotCount(pipe, basis), projection.curve_point_count);
  for (std::uint32_t i = 0; i < dots; ++i) {
    const Pixel p = Rounded(projection.curve_points[i]);
    if (!InView(p, planes)) continue;
    planes.color[At(planes, p.x, p.y)] = kPipeDotColour;
    ++counts.dots;
  }

  const std::uint32_t handles = procedural::PipeHandleCount(pipe);
  // Written as i + 1 < handles so that zero handles cannot underflow; 4 handles give 3 lines.
  for (std::uint32_t i = 0; i + 1 < handles; ++i) {
    const Pixel a = Rounded(projection.screen_points[i]), b = Rounded(projection.screen_points[i + 1]);
    // A line with an end outside is dropped whole, not clipped: LineRun receives no height to clip
    // against.
    if (!InView(a, planes) || !InView(b, planes)) continue;
    raster::LineRun(a.x, a.y, b.x, b.y, kPipePolygonColour, planes.color, planes.width);
    ++counts.lines;
  }

  for (std::uint32_t i = 0; i < handles; ++i) {
    const Pixel p = Rounded(projection.screen_points[i]);
    // With a width of 100, x from 4 to 95 passes and the square spans at most columns 1 to 97.
    if (p.x < kHandleMargin || p.x >= planes.width - kHandleMargin || p.y < kHandleMargin ||
        p.y >= planes.height - kHandleMargin)
      continue;
    for (int y = p.y - 3; y <= p.y + 2; ++y)
      for (int x = p.x - 3; x <= p.x + 2; ++x) {
        planes.color[At(planes, x, y)] = kPipeHandleColour;
        // Where squares overlap, the later handle wins in both planes, so the pick matches the
        // visible square.
        planes.pick[At(planes, x, y)] = i;
      }
    ++counts.handles;
  }
  return counts;
}

PipeEditorCounts DrawPipeEditor(const FrameInput& frame, const procedural::LongPipe& pipe, bool bspline) {
  const ViewPlanes& planes = frame.planes;
  if (planes.Size() == 0 || !planes.color || !planes.pick || planes.pixels < planes.Size()) return {};
  const ViewMatrices matrices = BuildViewMatrices(frame.sin_cos, frame.view);
  const procedural::EditState& edit = frame.edit;
  // Signed: a drag from x = 100 to 90 gives -10.
  const math::Point16 displacement{static_cast<std::int16_t>(edit.drag_now.x - edit.drag_start.x),
                             static_cast<std::int16_t>(edit.drag_now.y - edit.drag_start.y)};
  return DrawPipeEditor(pipe, frame.geometry.pipe,
                        bspline ? procedural::CurveBasis::BSpline : procedural::CurveBasis::Bezier,
                        matrices.view_transform, edit.edit_selection, displacement, planes);
}

}  // namespace varnel::render
