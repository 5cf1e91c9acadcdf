// The view's own state: the object's angles and zoom, the shadow and texture settings that
// commands change, and the mouse-drag state of the window procedure.
#pragma once

#include <cstdint>

#include "math/vec.h"

namespace varnel::render {

struct ViewState {
  // ObjectAngles in their storage order, each kept in 0..255.
  std::uint32_t angle_y = 0;
  std::uint32_t angle_z = 0;
  std::uint32_t angle_x = 0;
  float zoom_factor = 0;  // ZoomFactor: VH / 2 at start-up; the zoom commands multiply it
  // ShadowDirection, normalised at start-up with the four-lane Normalise.
  math::Vec4 shadow_direction{0.5f, 0.5f, 1.0f, 0.0f};
  float texture_scale = 255.0f;
  std::int32_t displacement_factor = 5800;
  std::uint32_t colour_key = 0x00FFFFFF;

  // TextureArea: the first corner starts at (7, 7); the layout sets the second to (VW - 7, VH - 7).
  math::PointF texture_area_first{7.0f, 7.0f};
  math::PointF texture_area_second;

  math::Point16 drag_origin;  // where the rotation drag began; x = 0 means no rotation drag
  math::Point16 drag_delta;   // cursor minus DragOrigin, kept after the drag ends
  std::uint8_t corner_grab = 0;  // 0 none, 1 second TextureArea corner, 2 first corner
  bool texture_pan_active = false;
  math::Point16 texture_pan_last;

  // Set while the ray-cast shadow command draws its frame: RenderMode is then 100.
  bool ray_cast_frame = false;
};

}  // namespace varnel::render
