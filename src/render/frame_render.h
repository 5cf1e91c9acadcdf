// FrameRender: the current object drawn into the 3D view once per frame.
#pragma once

#include <cstdint>

#include "pixel/pixel_worker.h"

namespace varnel::app {
struct System;
}
namespace varnel::raster {
struct RasterScene;
}

namespace varnel::render {

// Draws one frame of the current object for RenderMode in the order: background (clear or
// motion-blur pass), depth clears by mode, view matrices, the geometry pair, the mode-0
// background and shadow, the mesh-edit drag, centring, the pre-pass and per-pixel workers of
// modes 15 and up, the raster workers (1, 2 or 4 by ModeTraits; 4 when "Ray shdows" is on),
// normals, baking of edits, overlays. Frame thread; reads the options and never changes them,
// except "Submit obj", reset after baking. Raises MemoryFailure when a work area cannot be had.
void FrameRender(app::System& system);

// The plane clears of a FrameRender for the current RenderMode and options, and nothing else,
// on the same threads as in FrameRender: the floor under every frame (for measurements).
void ClearFrame(app::System& system);

// The RasterScene of the current frame: mesh arrays, images, light 0 and the planes.
raster::RasterScene SceneOf(app::System& system, int render_mode);

// The background of mode 0: every pixel (x, y) of the width x height image becomes the
// MainTexture texel in column x mod 512, row y mod 512.
void PaintTextureBackground(std::uint32_t* image, int width, int height, const std::uint32_t* texture);

}  // namespace varnel::render
