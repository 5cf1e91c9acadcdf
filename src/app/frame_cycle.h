// The frame cycle: one frame per main-loop pass, and the repaint of the window.
#pragma once

#include <array>
#include <string_view>

#include "render/drawing_models.h"
#include "render/frame_input.h"

namespace varnel::app {

struct System;

// The drawing models' names as the top band shows them, each exactly 36 characters (the rows'
// names space-padded, no terminator), one per row of the drawing models; the last names the
// ray-cast frame.
inline constexpr int kDrawingModelNameLength = 36;
extern const std::array<std::array<char, kDrawingModelNameLength>, render::kDrawingModels.size()> kDrawingModelNames;
// The name for a RenderMode (kRayCastMode gives the last), all 36 characters.
std::string_view DrawingModelName(int render_mode);

// The frame's options from the panel and the view, as the frame reads them.
render::FrameOptions FrameOptionsOf(const System& system);
// The frame input of the current state: the options and the parts the frame works on.
render::FrameInput FrameInputOf(System& system);

// The frame's geometry of the object as it is now, for the commands that read screen positions or
// turned normals: the last frame's while the object has not changed since (ObjectChanged) and
// the view has its size; otherwise made again (without drawing) with the last frame's matrices
// (the view's own before any frame) for the view's current size: what that frame would have
// shown of the object as it is now. Main thread, between frames; raises MemoryFailure when its
// arrays cannot be had.
const render::FrameGeometry& CurrentFrameGeometry(System& system);
// The object, or what its frame geometry is made from, may have changed: the frame's geometry
// made before no longer counts as current. Every command, undo, redo, load, drag rebuild and
// bake says so.
void ObjectChanged(System& system);

// RunFrame: renders the object (the render clears the picture and the PickBuffer with its other
// planes) or the long-pipe editor (after clearing both), the mesh-edit overlay, advances the
// angles and presents view and panel. Returns whether the next frame may draw something else
// with no message in between: the angles moved, motion blur blends the frames, a progress
// notice is still shown (it counts frames), or the frame changed the object or an option (a
// bake, "Submit obj"). Otherwise the next frame would draw this one again.
bool RunFrame(System& system);
// The paint message: background, the last picture, the handle canvas, statistics and panel.
void RepaintWindow(System& system);
// RunFrame's rotation step on its own: the angles follow the drag in the pipe editor or about the
// custom axis, else the rotary axis's angle turns by one while turning runs outside the edit modes.
void AdvanceObjectAngles(System& system);

}  // namespace varnel::app
