// The frame cycle and the repaint.

#include "app/frame_cycle.h"
#include "app/options.h"

#include <algorithm>

#include "app/pending_parts.h"
#include "app/panel_view.h"
#include "app/statistics.h"
#include "app/system.h"
#include "render/frame_render.h"

namespace varnel::app {

namespace {

constexpr std::array<char, kDrawingModelNameLength> Name(std::string_view text) {
  std::array<char, kDrawingModelNameLength> name{};
  for (std::size_t i = 0; i < name.size(); ++i) name[i] = i < text.size() ? text[i] : ' ';
  return name;
}

}  // namespace

const std::array<std::array<char, kDrawingModelNameLength>, 23> kDrawingModelNames = {
    Name("Shadow + spot light"),
    Name("Flat Shading"),
    Name("Gouraud Shading"),
    Name("Spherical Environment Mapping"),
    Name("Bump Mapping"),
    Name("Texture Maping"),
    Name("Gouraud Shading and Texture Mapping"),
    Name("Double Texture Mapping"),
    Name("Bump and Texture Mapping Pararell"),
    Name("Gouraud Shaded Line"),
    Name("Flat Shading with Float zBuffer"),
    Name("Textured Line - Env. Mapping"),
    Name("Textured Line"),
    Name("Simple line without z coord. interp."),
    Name("Nodes of object"),
    Name("Real Phongs Shading"),
    Name("Tex. with bilinear filtering + Phong"),
    Name("Glass like rendering"),
    Name("Glass + texture mapping rendering"),
    Name("Weighted transparency"),
    Name("Depth peeling transparency"),
    Name("Fur rendering"),
    Name("Ray casted shadows"),
};

std::string_view DrawingModelName(int render_mode) {
  const auto& name = kDrawingModelNames[static_cast<std::size_t>(std::min(render_mode, 22))];
  return {name.data(), name.size()};
}

void AdvanceObjectAngles(System& system) {
  const ControlPanel& panel = system.panel;
  ViewState& view = system.view;
  const bool pipe_editor = Option<LongPipeMode>(panel) == LongPipeMode::Edit;
  const RotaryAxis rotary = Option<RotaryAxis>(panel);
  if (pipe_editor || rotary == RotaryAxis::Custom) {
    view.angle_y = static_cast<std::uint8_t>(view.drag_delta.y);
    view.angle_z = static_cast<std::uint8_t>(view.drag_delta.x);
  } else if (Option<Turning>(panel) == Turning::Running && Option<EditMode>(panel) == EditMode::Off) {
    std::uint32_t* angles[3] = {&view.angle_y, &view.angle_z, &view.angle_x};
    std::uint32_t& angle = *angles[static_cast<std::size_t>(rotary)];
    angle = (angle + 1) & 0xFFu;
  }
}

void RunFrame(System& system) {
  const std::size_t n = static_cast<std::size_t>(system.layout.view_width) * system.layout.view_height;
  std::fill_n(system.arena.pick_buffer, n, kNothingPicked);
  if (!system.panel.IsOn(Button::MotBlur)) std::fill_n(system.arena.color_buffer, n, 0u);
  if (Option<LongPipeMode>(system.panel) == LongPipeMode::Edit) {
    DrawLongPipeEditor(system);
  } else {
    render::FrameRender(system);
    DrawStatistics(system);
  }
  if (Option<EditMode>(system.panel) != EditMode::Off) DrawEditMarkers(system);
  AdvanceObjectAngles(system);

  system.platform.StretchBlit(View(system.arena.color_buffer, system.display.view_header), 0, kTopBandHeight,
                              system.layout.view_width, system.layout.view_height);
  ShowPanel(system);
  system.platform.WriteText(10, 10, DrawingModelName(RenderMode(system)));
}

void RepaintWindow(System& system) {
  system.platform.StretchBlit(View(system.display.background_fill.data(), system.display.fill_header), 0, 0,
                              system.layout.window_width, system.layout.window_height);
  system.platform.StretchBlit(View(system.arena.color_buffer, system.display.view_header), 0, kTopBandHeight,
                              system.layout.view_width, system.layout.view_height);
  DrawHandleCanvas(system);
  DrawStatistics(system);
  DrawControlPanel(system, true);
}

}  // namespace varnel::app
