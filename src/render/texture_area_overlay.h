// The texture area of "set t.area": the outline of the rectangle between its two corners in
// kNetColour and a handle on each corner in kHandleColour, whose pixels mark the HandleMap so
// that a press on a handle grabs its corner.
#pragma once

#include <cstddef>
#include <cstdint>

#include "math/vec.h"
#include "render/frame_input.h"
#include "render/overlay_planes.h"

namespace varnel::render {

// The HandleMap bits of pixel p = y W + x: the first texture-area corner's is bit 2 (p mod 4) + 2
// of byte p / 4 (bit 0 of the next byte when p mod 4 = 3), the second corner's bit 2 (p mod 4) + 1.
enum class Corner : std::uint8_t { First, Second };
inline std::size_t HandleMapBit(std::size_t p, Corner corner) { return 2 * p + (corner == Corner::First ? 2 : 1); }
// Sets that bit; a bit past the map's end is not written.
void SetHandleMapBit(const OverlayPlanes& planes, std::size_t p, Corner corner);
// The corner grabbed at pixel p: 1 when the second corner's bit is set, else 2 when the first's
// is, else 0 (the CornerGrab numbering). Bits past the map's end are clear.
std::uint8_t HandleMapCorner(const std::uint8_t* handle_map, std::size_t handle_map_bytes, std::size_t p);

// The texture area (the whole view: it ignores the band, and is quick): the HandleMap cleared;
// the outline of the rectangle between the rounded corners in kNetColour (DrawFrame with the view
// as clip range; skipped when the second corner lies outside the view, which DrawFrame does not
// test); then the first corner's handle and the second's, each a 6 x 6 square in kHandleColour
// drawn only when 5 < x < W - 4 and 5 < y < H - 4, every pixel setting its corner's HandleMap bit.
void DrawTextureArea(const OverlayPlanes& planes, math::PointF first, math::PointF second);
// The frame's, at the view's texture-area corners. Frame thread.
void DrawTextureArea(const FrameInput& frame);

}  // namespace varnel::render
