// The handle canvas at the bottom of the panel (rows 590..989 of the PanelBitmap): the nine
// EditHandles and the profile curve that drive the NextObject and chunk transforms.
#pragma once

namespace varnel::app {

struct System;

// DrawHandleCanvas: the canvas drawn into the PanelBitmap (not shown until the next panel blit).
void DrawHandleCanvas(System& system);

}  // namespace varnel::app
