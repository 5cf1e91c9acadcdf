// The frame cycle and the repaint.

#include "app/frame_cycle.h"

#include <algorithm>

#include "app/commands.h"
#include "app/handle_canvas.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/statistics.h"
#include "app/system.h"
#include "app/undo.h"
#include "meshops/refresh.h"
#include "render/drawing_models.h"
#include "render/edit_overlay.h"
#include "render/frame_render.h"
#include "render/geometry.h"
#include "render/pipe_editor.h"

namespace varnel::app {

namespace {

// Turns the state held in System into a drawn and presented frame. RunFrame builds the frame
// input, renders the object or draws the pipe editor, steps the angles, then blits view, panel and
// text, so the picture shows the angles from before the step. Two marks in System link one frame
// to the next: object_version tells whether the stored geometry still fits the object, and the
// arena's pick_clear size tells whether the pick buffer needs a fill. RepaintWindow renders no
// object and shows the last picture again.
constexpr std::array<char, kDrawingModelNameLength> Name(std::string_view text) {
  std::array<char, kDrawingModelNameLength> name{};
  // A name longer than the array is cut to its length.
  for (std::size_t i = 0; i < name.size(); ++i) name[i] = i < text.size() ? text[i] : ' ';
  return name;
}

}  // namespace

const std::array<std::array<char, kDrawingModelNameLength>, render::kDrawingModels.size()> kDrawingModelNames = [] {
  std::array<std::array<char, kDrawingModelNameLength>, render::kDrawingModels.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = Name(render::kDrawingModels[i].name);
  return names;
}();

std::string_view DrawingModelName(int render_mode) {
  // The view returned below points into the global table, not into a copy, so it stays valid after
  // the call.
  const auto& name = kDrawingModelNames[static_cast<std::size_t>(render::RowOf(render_mode).model)];
  return {name.data(), name.size()};
}

render::FrameOptions FrameOptionsOf(const System& system) {
  const ControlPanel& panel = system.panel;
  render::FrameOptions o;
  o.render_mode = RenderMode(system);
  o.sse42 = system.has_sse42;
  o.culling = panel.IsOn(Button::Culling);
  o.motion_blur = panel.IsOn(Button::MotBlur);
  o.four_raster_workers = panel.IsOn(Button::RayShdows);
  o.normals = Option<render::NormalsOverlay>(panel);
  o.edit_mode = Option<procedural::EditMode>(panel);
  o.edit_markers = o.edit_mode != procedural::EditMode::Off && !system.view.ray_cast_frame;
  o.handle_target = Option<procedural::HandleTarget>(panel);
  o.bezier_object = Option<BezierSet>(panel) != BezierSet::Off;
  o.bezier_overlay = o.bezier_object && panel.IsOn(Button::BDerEdit);
  o.collided_edges = panel.IsOn(Button::MaCollEd);
  o.chunk_markers = panel.IsOn(Button::ShowChunk);
  o.inside_vertex_marks = panel.IsOn(Button::MarkInVr);
  o.texture_area = panel.IsOn(Button::SetTArea);
  // This only asks for the submit: the option stays Requested until RunFrame sees result.submitted
  // and sets it to Idle.
  o.submit = Option<Submit>(panel) == Submit::Requested;
  return o;
}

render::FrameInput FrameInputOf(System& system) {
  RenderArena& arena = system.arena;
  render::ViewPlanes planes;
  planes.width = system.layout.view_width;
  planes.height = system.layout.view_height;
  planes.pixels = arena.pixels;
  planes.color = arena.color_buffer;
  planes.depth = arena.depth_buffer;
  planes.aux = arena.aux_buffer;
  planes.layer_counts = arena.layer_counts;
  planes.pick = arena.pick_buffer;
  planes.shadow_mask = arena.shadow_mask;
  planes.handle_map = arena.handle_map;
  planes.handle_map_bytes = arena.handle_map_bytes;
  // True asks the render to fill the pick buffer. The sizes match only when the last frame left
  // the buffer empty at this same view size, so a resize forces the fill as well.
  planes.pick_clear = arena.pick_clear_width != planes.width || arena.pick_clear_height != planes.height;
  return {FrameOptionsOf(system),
          system.mesh,
          system.frame_geometry,
          system.object_version,
          system.view,
          system.edit,
          system.bezier,
          system.images,
          system.lights,
          system.sin_cos,
          {system.fur_layers.data(), system.fur_layers.bytes()},
          system.rng,
          planes,
          system.frame_scratch,
          system.memory,
          system.workers};
}

const render::FrameGeometry& CurrentFrameGeometry(System& system) {
  render::FrameGeometry& geometry = system.frame_geometry;
  if (!render::ObjectGeometryCurrent(geometry, system.mesh, system.object_version, system.layout.view_width,
                                     system.layout.view_height)) {
    // The angles step on after every frame: the last frame's matrices, not the view's angles,
    // give the object as the picture on the screen shows it.
    const render::ViewMatrices matrices =
        geometry.stamp.made ? geometry.stamp.matrices : render::BuildViewMatrices(system.sin_cos, system.view);
    // The result lands in system.frame_geometry, which the frame input carries, so the reference
    // taken above sees it.
    render::MakeObjectGeometry(FrameInputOf(system), matrices);
  }
  return geometry;
}

// Only the number moves. The geometry is made again when it is next needed, so several changes in
// a row cost one rebuild.
void ObjectChanged(System& system) { ++system.object_version; }

void AdvanceObjectAngles(System& system) {
  const ControlPanel& panel = system.panel;
  render::ViewState& view = system.view;
  const bool pipe_editor = Option<LongPipeMode>(panel) == LongPipeMode::Edit;
  const RotaryAxis rotary = Option<RotaryAxis>(panel);
  if (pipe_editor || rotary == RotaryAxis::Custom) {
    // The angles are set from the drag, not added to, so a drag at rest leaves them alone and
    // RunFrame sees no turn. The cast keeps them in 0..255, the range the running turn wraps in.
    view.angle_y = static_cast<std::uint8_t>(view.drag_delta.y);
    view.angle_z = static_cast<std::uint8_t>(view.drag_delta.x);
  } else if (Option<Turning>(panel) == Turning::Running && Option<procedural::EditMode>(panel) == procedural::EditMode::Off) {
    // The order y, z, x has to match the values of RotaryAxis, which index this array. Custom was
    // taken by the branch above and must never get here.
    std::uint32_t* angles[3] = {&view.angle_y, &view.angle_z, &view.angle_x};
    std::uint32_t& angle = *angles[static_cast<std::size_t>(rotary)];
    // A full turn is 256 steps: 255 is followed by 0.
    angle = (angle + 1) & 0xFFu;
  }
}

bool RunFrame(System& system) {
  const std::size_t n = static_cast<std::size_t>(system.layout.view_width) * system.layout.view_height;
  // The options are read once, here, so setting Submit back to Idle further down does not alter
  // frame.options in this pass.
  const render::FrameInput frame = FrameInputOf(system);
  // Stays false on the pipe editor's path, so the frame after an editor view fills the pick buffer
  // again.
  bool picks_clear = false;
  bool changed = false;  // the object or an option
  if (Option<LongPipeMode>(system.panel) == LongPipeMode::Edit) {
    // The frame render clears the picture and the PickBuffer itself, with its other planes; the
    // editor view starts from cleared ones.
    std::fill_n(system.arena.pick_buffer, n, kNothingPicked);
    // With motion blur on, the old picture is left in place for the new one to blend with.
    if (!frame.options.motion_blur) std::fill_n(system.arena.color_buffer, n, 0u);
    render::DrawPipeEditor(frame, system.pipe, Option<PipeCurve>(system.panel) == PipeCurve::BSpline);
    if (frame.options.edit_markers) render::DrawEditMarkers(frame);
  } else {
    // A bake of the screen edits ("Submit obj", or the mesh edit's) changes the object: an undo step.
    const bool bakes = frame.options.submit || system.edit.bake_request;
    // Must come before FrameRender, which changes the mesh when it bakes. If both kinds of bake
    // are asked for at once, the step is named after the submit.
    if (bakes) BeginObjectChange(system, frame.options.submit ? "Submit obj" : "edit mesh.");
    const render::FrameResult result = render::FrameRender(frame);
    if (result.submitted) SetOption(system.panel, Submit::Idle);
    changed = result.submitted || result.baked;
    picks_clear = result.picks_clear;
    // The model took the screen positions: its normals and texture coordinates follow them (quietly,
    // as a step of the frame), and the statistics are drawn for the object as it now is.
    if (result.baked) {
      platform::NoProgress quiet;
      platform::Services services{system.memory, quiet, system.workers};
      meshops::RefreshMovedVertices(system.mesh, services, CurrentTextureMapping(system));
    }
    // Tests the same flag as BeginObjectChange, not result.baked, so a step once begun is closed
    // even if the render baked nothing. It follows the refresh, so the step ends with the new
    // normals in place.
    if (bakes) CommitObjectChange(system);
    DrawStatistics(system);
  }
  // A frame that left no identifier in the PickBuffer spares the next one its fill.
  system.arena.pick_clear_width = picks_clear ? frame.planes.width : 0;
  // Zero matches no laid-out view and so means "fill needed". A 1520 x 1008 view left empty stores
  // those two numbers, and the next frame at that size skips the fill.
  system.arena.pick_clear_height = picks_clear ? frame.planes.height : 0;
  const render::ViewState& view = system.view;
  // Copied by value because view refers to the live state, which the next call changes.
  const std::uint32_t angles[3] = {view.angle_x, view.angle_y, view.angle_z};
  AdvanceObjectAngles(system);
  const bool turned = angles[0] != view.angle_x || angles[1] != view.angle_y || angles[2] != view.angle_z;

  system.platform.BlitOnWorkers(View(system.arena.color_buffer, system.display.view_header), 0,
                                TopBandRows(system.layout), system.workers);
  // Code that paints into the panel bitmap, such as DrawHandleCanvas, clears this flag to have the
  // panel blitted here.
  if (!system.display.panel_shown) ShowPanel(system);
  const int scale = system.layout.scale;
  system.platform.WriteText(10 * scale, 10 * scale, DrawingModelName(RenderMode(system)), scale);
  system.progress.DrawNotice();
  return turned || changed || frame.options.motion_blur || !system.progress.notice().empty();
}

void RepaintWindow(System& system) {
  // The background covers the whole window, so it has to go first; the picture is laid over it.
  system.platform.StretchBlit(View(system.display.background_fill.data(), system.display.fill_header), 0, 0,
                              system.layout.window_width, system.layout.window_height);
  system.platform.StretchBlit(View(system.arena.color_buffer, system.display.view_header), 0, TopBandRows(system.layout),
                              system.layout.view_width, system.layout.view_height);
  DrawHandleCanvas(system);
  DrawStatistics(system);
  // Comes last so that the handle canvas and statistics just painted into the panel bitmap are
  // shown with it.
  DrawControlPanel(system, true);
}

}  // namespace varnel::app
