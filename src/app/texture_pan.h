// The right-button drag of the MainTexture: its contents shifted by whole texels.
#pragma once

#include "procedural/images.h"

namespace varnel::app {

// PanTexture: shifts the 512 x 512 MainTexture contents by (-dx, -dy) texels, rows first, then
// columns, each shift staying inside the texture. For dy > 0 row r takes row r + dy
// (r = 0 .. 511 - dy), for dy < 0 row r takes row r - |dy| (r = 511 down to |dy|); columns
// likewise with dx inside every row. Rows and texels not written keep their old contents, so the
// strip left behind repeats the old edge. A shift of 512 or more moves nothing. Main thread.
void PanTexture(procedural::TextureImages& images, int dx, int dy);

}  // namespace varnel::app
