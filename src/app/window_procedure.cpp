// The window procedure: every message in the order of its handler.

#include "app/window_procedure.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/chunk_click_edits.h"
#include "app/frame_cycle.h"
#include "app/handle_canvas.h"
#include "app/object_commands.h"
#include "app/object_loading.h"
#include "app/options.h"
#include "app/panel_view.h"
#include "app/save_commands.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/system.h"
#include "app/texture_loading.h"
#include "app/texture_pan.h"
#include "app/undo.h"
#include "meshops/refresh.h"
#include "procedural/bezier_patches.h"
#include "procedural/handle_canvas.h"
#include "render/texture_area_overlay.h"

namespace varnel::app {

namespace {

// The cursor of a mouse message: the low and high 16 bits of its parameter, signed.
math::Point16 Cursor(const platform::Message& message) {
  return {static_cast<std::int16_t>(message.x), static_cast<std::int16_t>(message.y)};
}

// The view position of a client point: (x, y - 30s), in 16 bits.
math::Point16 ViewPosition(const Layout& layout, math::Point16 cursor) {
  return {cursor.x, static_cast<std::int16_t>(cursor.y - TopBandRows(layout))};
}

math::Point16 Difference(math::Point16 a, math::Point16 b) {
  return {static_cast<std::int16_t>(a.x - b.x), static_cast<std::int16_t>(a.y - b.y)};
}

// A view position kept 6 pixels inside the view (the drag limits of the layout).
math::Point16 ClampToDragLimits(const Layout& layout, math::Point16 p) {
  return {std::clamp(p.x, layout.drag_min_x, layout.drag_max_x),
          std::clamp(p.y, layout.drag_min_y, layout.drag_max_y)};
}

// The PickBuffer value under a client point, kNothingPicked outside the view.
std::uint32_t PickAt(const System& s, math::Point16 cursor) {
  const int x = cursor.x, y = cursor.y - TopBandRows(s.layout);
  if (x < 0 || x >= s.layout.view_width || y < 0 || y >= s.layout.view_height) return kNothingPicked;
  return s.arena.pick_buffer[static_cast<std::size_t>(y) * s.layout.view_width + static_cast<std::size_t>(x)];
}

void LeftButtonDown(System& s, math::Point16 cursor) {
  const ControlPanel& panel = s.panel;
  const Layout& layout = s.layout;
  procedural::EditState& edit = s.edit;
  render::ViewState& view = s.view;
  const int x = cursor.x, y = cursor.y;
  // The panel's coordinates of the cursor (its bitmap's pixels, the window's divided by the
  // scale), and the view's top row.
  const int panel_x = PanelCoordinate(x - layout.view_width, layout), panel_y = PanelCoordinate(y, layout);
  const int top = TopBandRows(layout);

  // 1. The pick.
  const std::uint32_t picked = PickAt(s, cursor);
  if (picked != kNothingPicked) {
    edit.edit_selection = static_cast<std::int32_t>(picked + 1);
    edit.selected_chunk = static_cast<std::int32_t>(picked);
    if (RunChunkTool(s, edit.selected_chunk)) return;  // the click was the edit, nothing else
  }
  // 2. The Bezier control-point drag, on a control point of the shown set only (another overlay's
  // number in the PickBuffer is no control point).
  if (panel.IsOn(Button::BDerEdit) && Option<BezierSet>(panel) != BezierSet::Off) {
    const bool dragging = edit.bezier_drag.active;
    procedural::StartControlPointDrag(s.bezier, edit.bezier_drag, picked, cursor);
    // The whole drag, from its start to the button's release, is one undo step.
    if (!dragging && edit.bezier_drag.active) BeginObjectChange(s, panel[Button::BDerEdit].Label());
  }
  // 3. The handle canvas: the top byte of a canvas pixel is its pick number.
  if (Option<procedural::HandleTarget>(panel) != procedural::HandleTarget::Off && x >= layout.view_width &&
      x < layout.view_width + PanelColumns(layout) && panel_y >= kHandleCanvasTop && panel_y < kPanelBitmapHeight)
    edit.grabbed_handle =
        HandleAt(s.display.panel_bitmap[static_cast<std::size_t>(panel_y) * kPanelWidth + static_cast<std::size_t>(panel_x)]);
  const bool pipe_editor = Option<LongPipeMode>(panel) == LongPipeMode::Edit;
  // 4. The rotation drag.
  if (!pipe_editor && Option<RotaryAxis>(panel) == RotaryAxis::Custom) view.drag_origin = cursor;
  // 5. The view drag: a texture-area corner, or the mesh-edit (or pipe-editor) selection.
  const bool texture_area = panel.IsOn(Button::SetTArea);
  if ((pipe_editor || texture_area || Option<procedural::EditMode>(panel) != procedural::EditMode::Off) && x >= 1 && x <= layout.view_width &&
      y >= top && y < layout.view_height + top) {
    bool corner = false;
    if (texture_area) {
      const std::size_t p = static_cast<std::size_t>(y - top) * layout.view_width + static_cast<std::size_t>(x - 1);
      const std::uint8_t grab = HandleMapCorner(s.arena, p);
      if (grab != 0) {
        view.corner_grab = grab;
        corner = true;
      }
    }
    if (!corner) {
      // In "face" mode the pick holds the face index itself (face 0 must stay selectable).
      if (Option<procedural::EditMode>(panel) == procedural::EditMode::Faces && edit.edit_selection != -1) --edit.edit_selection;
      edit.drag_start = edit.drag_now = ViewPosition(layout, cursor);
    }
  }
  // 6. The panel.
  if (x > layout.view_width && x < layout.view_width + PanelColumns(layout) && panel_y < kPanelButtonRows)
    PressPanel(s, panel_x, panel_y);
}

void MoveGrabbedHandle(System& s, math::Point16 cursor) {
  // Canvas coordinates, not clamped: a handle dragged off the canvas keeps the outside position.
  const math::Point16 p{static_cast<std::int16_t>(PanelCoordinate(cursor.x - s.layout.view_width, s.layout)),
                  static_cast<std::int16_t>(PanelCoordinate(cursor.y, s.layout) - kHandleCanvasTop)};
  procedural::MoveEditHandle(s.edit.edit_handles, s.edit.grabbed_handle, p);
}

void MouseMove(System& s, math::Point16 cursor) {
  const ControlPanel& panel = s.panel;
  procedural::EditState& edit = s.edit;
  render::ViewState& view = s.view;
  const Layout& layout = s.layout;

  ShowPanel(s);
  procedural::BezierDrag& drag = edit.bezier_drag;
  if (panel.IsOn(Button::BDerEdit) && drag.active && !drag.busy) {
    drag.busy = true;
    drag.current = cursor;
    PatchRebuild(s);
    drag.busy = false;  // the rebuild has run to its end: the next move may start another
    return;
  }
  if (Option<procedural::HandleTarget>(panel) != procedural::HandleTarget::Off && edit.grabbed_handle >= 1 && edit.grabbed_handle <= procedural::kEditHandleCount) {
    MoveGrabbedHandle(s, cursor);
    DrawHandleCanvas(s);
    DrawStatistics(s);
    DrawControlPanel(s, true);
    return;
  }
  if ((Option<LongPipeMode>(panel) == LongPipeMode::Edit || Option<procedural::HandleTarget>(panel) != procedural::HandleTarget::Off ||
       Option<RotaryAxis>(panel) == RotaryAxis::Custom) &&
      view.drag_origin.x != 0)
    view.drag_delta = Difference(cursor, view.drag_origin);
  if (view.corner_grab != 0) {
    // The handle map is looked up one column left of the cursor; the corner follows the same point.
    const math::Point16 p = ClampToDragLimits(
        layout, {static_cast<std::int16_t>(cursor.x - 1), static_cast<std::int16_t>(cursor.y - TopBandRows(layout))});
    const math::PointF corner{static_cast<float>(p.x), static_cast<float>(p.y)};
    (view.corner_grab == 2 ? view.texture_area_first : view.texture_area_second) = corner;
  }
  if (view.texture_pan_active) {
    const math::Point16 d = Difference(view.texture_pan_last, cursor);
    view.texture_pan_last = cursor;
    PanTexture(s.images, d.x, d.y);
    return;
  }
  if (edit.edit_selection != -1) edit.drag_now = ClampToDragLimits(layout, ViewPosition(layout, cursor));
}

void LeftButtonUp(System& s, math::Point16 cursor) {
  const ControlPanel& panel = s.panel;
  procedural::EditState& edit = s.edit;
  render::ViewState& view = s.view;
  const bool pipe_editor = Option<LongPipeMode>(panel) == LongPipeMode::Edit;

  DrawControlPanel(s, true);
  if (edit.bezier_drag.active) {
    StoreDraggedControlPoint(s);  // also ends the drag
    CommitObjectChange(s);
  }
  edit.grabbed_handle = 0;
  if (!pipe_editor) view.drag_origin.x = 0;
  view.corner_grab = 0;
  if (edit.edit_selection != -1) {
    if (pipe_editor) {
      StorePipeControlPoint(s);
      meshops::ComputeTextureCoords(s.mesh, CurrentTextureMapping(s));
    } else if (Option<procedural::EditMode>(panel) != procedural::EditMode::Off) {
      edit.bake_request = true;  // the bake ends the selection
    }
    // Without the mesh edit the press only picked (a chunk, a control point): there is nothing
    // to bake, and a bake would take the picture back into the object with its rounding, an
    // undo step the user cannot see.
    if (!edit.bake_request) {
      edit.edit_selection = -1;
      edit.drag_start = edit.drag_now = {};
    }
  }
  if (cursor.x >= s.layout.view_width && PanelCoordinate(cursor.y, s.layout) <= kPanelButtonRows)
    ReleasePanel(s, PanelCoordinate(cursor.x - s.layout.view_width, s.layout), PanelCoordinate(cursor.y, s.layout));
  DrawControlPanel(s, true);
}

void RightButtonDown(System& s, math::Point16 cursor) {
  if (Option<LongPipeMode>(s.panel) == LongPipeMode::Edit) s.view.drag_origin = cursor;
  s.view.texture_pan_active = true;
  s.view.texture_pan_last = cursor;
}

void RightButtonUp(System& s) {
  s.view.texture_pan_active = false;
  if (Option<LongPipeMode>(s.panel) == LongPipeMode::Edit) s.view.drag_origin.x = 0;
}

// A key pressed with Ctrl is a shortcut of its own, never also a panel hot key or a load key:
// Ctrl+S the screenshot, Ctrl+Shift+S the save dialog, Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo.
void CtrlKeyDown(System& s, std::uint32_t key, std::uint8_t modifiers) {
  if (key == vk::Letter('S') && (modifiers & platform::kShiftHeld)) {
    SaveObjectWithDialog(s);
  } else if (key == vk::Letter('S')) {
    TakeScreenshot(s);
  } else if (key == vk::Letter('Z') && !(modifiers & platform::kShiftHeld)) {
    UndoObjectChange(s);
  } else if (key == vk::Letter('Z') || key == vk::Letter('Y')) {
    RedoObjectChange(s);
  }
}

void KeyDown(System& s, std::uint32_t key, std::uint8_t modifiers) {
  if (key == vk::kUp) return;
  if (modifiers & platform::kCtrlHeld) {
    CtrlKeyDown(s, key, modifiers);
    return;
  }
  PressHotKey(s, key);
  switch (key) {
    case vk::Letter('M'): LoadObject(s, true); break;
    case vk::Letter('N'): LoadObject(s, false); break;
    case vk::Letter('X'): LoadTextureFile(s); break;
    case vk::kEscape: s.platform.PostQuit(0); break;
    default: break;
  }
}

}  // namespace

std::uint8_t HandleMapCorner(const RenderArena& arena, std::size_t p) {
  return render::HandleMapCorner(arena.handle_map, arena.handle_map_bytes, p);
}

void WindowProcedure(System& system, const platform::Message& message) {
  using platform::MessageKind;
  switch (message.kind) {
    case MessageKind::Size: RelayoutView(system, message.x, message.y); break;
    case MessageKind::Paint: RepaintWindow(system); break;
    case MessageKind::Destroy: system.platform.PostQuit(0); break;
    case MessageKind::LeftDown: LeftButtonDown(system, Cursor(message)); break;
    case MessageKind::MouseMove: MouseMove(system, Cursor(message)); break;
    case MessageKind::LeftUp: LeftButtonUp(system, Cursor(message)); break;
    case MessageKind::RightDown: RightButtonDown(system, Cursor(message)); break;
    case MessageKind::RightUp: RightButtonUp(system); break;
    case MessageKind::KeyDown: KeyDown(system, message.key, message.modifiers); break;
    case MessageKind::Drop: DropFile(system, message.path, message.modifiers); break;
    case MessageKind::Quit: break;
  }
  RunPendingCommand(system);
}

}  // namespace varnel::app
