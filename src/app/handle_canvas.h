// The handle canvas at the foot of the control panel: the nine EditHandles as coloured dots, the
// ProfileCurve's dots, and the pick number of each pixel in its top byte (1..9 a handle, 0x30 the
// curve, 0xFF the background).
#pragma once

#include <cstdint>
#include <span>

#include "procedural/edit_state.h"
#include "procedural/handle_canvas.h"

namespace varnel::app {

struct System;

inline constexpr std::uint32_t kHandleCanvasBackground = 0xFF1F1F1Fu;
inline constexpr std::uint32_t kProfileDot = 0x30FFFFFFu;
inline constexpr std::uint8_t kCurvePickNumber = 0x30;

// The dot colour of handle number (1..9).
std::uint32_t HandleColour(int number);

// Paints the 400 x 400 canvas (rows of 400 pixels): the background, the nine 5 x 5 dots in handle
// order at HandleDotPosition, each pixel (number << 24) | colour, then every point of the
// profile's canvas curve whose rounded position lies on the canvas as kProfileDot. Returns the
// ProfileCurve (the curve fitted into the unit cube).
procedural::ProfilePoints PaintHandleCanvas(std::span<std::uint32_t> canvas, const procedural::EditHandles& handles);

// DrawHandleCanvas: the canvas painted into rows 590..989 of the PanelBitmap (not shown until the
// next panel blit) and the ProfileCurve recomputed.
void DrawHandleCanvas(System& system);

// The handle under a panel-bitmap canvas pixel: its pick number when 1..9, else 0.
std::uint8_t HandleAt(std::uint32_t canvas_pixel);

}  // namespace varnel::app
