// Selection and drag state shared by the mesh editor, the long-pipe editor, the Bezier control
// point drag, chunk editing and the handle canvas.
#pragma once

#include <array>
#include <cstdint>

#include "math/vec.h"

namespace varnel::procedural {

inline constexpr int kEditHandleCount = 9;
using EditHandles = std::array<math::Point16, kEditHandleCount>;

// What "edit mesh." drags: nothing, single vertices, faces or edges.
enum class EditMode : std::uint8_t { Off, Vertices, Faces, Edges };

// What the handle canvas ("NextM edit") edits: nothing, the appended NextObject, or the selected
// chunk with the bending profile.
enum class HandleTarget : std::uint8_t { Off, NextObject, Chunk };

// The EditHandles in canvas coordinates, index 0 = handle 1. Handles 2 and 3 move only
// vertically (their x is fixed at the drawing position).
inline constexpr EditHandles kDefaultEditHandles = {{
    {200, 200}, {5, 200}, {390, 200}, {390, 20}, {212, 200},
    {12, 200}, {188, 200}, {224, 200}, {376, 200},
}};

struct BezierDrag {
  std::int32_t grabbed_index = -1;
  math::Point16 start;
  math::Point16 current;
  bool active = false;
  bool busy = false;
};

struct EditState {
  std::int32_t edit_selection = -1;  // EditSelection
  math::Point16 drag_start;                // DragStart, view position
  math::Point16 drag_now;                  // DragNow
  bool bake_request = false;         // BakeRequest
  std::int32_t selected_chunk = -1;  // SelectedChunk
  std::uint8_t grabbed_handle = 0;   // GrabbedHandle: 0, or 1..9
  EditHandles edit_handles = kDefaultEditHandles;
  std::array<math::Vec3, 80> profile_curve{};  // ProfileCurve
  BezierDrag bezier_drag;
};

}  // namespace varnel::procedural
