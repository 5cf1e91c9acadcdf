// The window procedure. (First version: size, paint, close and the hot keys; the mouse and the
// command table follow.)

#include "app/window_procedure.h"

#include "app/frame_cycle.h"
#include "app/panel_view.h"
#include "app/startup.h"
#include "app/system.h"

namespace varnel::app {

void RunPendingCommand(System& system) {
  const std::uint16_t id = system.panel.pending_command;
  switch (static_cast<Button>(id)) {
    case Button::ZoomIn:
      system.view.zoom_factor *= 1.2f;
      break;
    case Button::ZoomOut:
      system.view.zoom_factor *= 0.8f;
      break;
    default:
      break;
  }
  system.panel.pending_command = 0;
}

void WindowProcedure(System& system, const platform::Message& message) {
  using platform::MessageKind;
  switch (message.kind) {
    case MessageKind::Size:
      RelayoutView(system, message.x, message.y);
      break;
    case MessageKind::Paint:
      RepaintWindow(system);
      break;
    case MessageKind::Destroy:
      system.platform.PostQuit(0);
      break;
    case MessageKind::KeyDown:
      if (message.key == vk::kUp) break;
      PressHotKey(system, message.key);
      if (message.key == vk::kEscape) system.platform.PostQuit(0);
      break;
    default:
      break;
  }
  RunPendingCommand(system);
}

}  // namespace varnel::app
