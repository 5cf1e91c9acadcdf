// Drawing the control panel into the PanelBitmap and the panel's mouse and key handling.
#pragma once

#include <cstdint>

namespace varnel::app {

struct System;

// Redraws the buttons (rows 0..449 cleared to black first when full) and shows the panel.
void DrawControlPanel(System& system, bool full);
// Blits the first min(990, VH) rows of the PanelBitmap to the window at (VW, 0).
void ShowPanel(System& system);
// Left button down on the panel at panel point (x, y): highlights and marks the button hit.
void PressPanel(System& system, int x, int y);
// Left button up on the panel: advances the button if it was pressed there; a press and release
// on the page tab switches the page.
void ReleasePanel(System& system, int x, int y);
// The hot key: advances the first button with this key and redraws the whole panel; F10
// switches the page.
void PressHotKey(System& system, std::uint32_t vk);

}  // namespace varnel::app
