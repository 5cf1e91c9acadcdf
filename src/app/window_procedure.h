// The window procedure: the system's only input path. Mouse and key messages become button
// presses, selections and drags; the pressed button's command runs at the end of the message.
#pragma once

#include "app/commands.h"
#include "app/render_arena.h"
#include "platform/platform.h"

namespace varnel::app {

struct System;

// Handles one message on the main thread, then runs the pending command (RunPendingCommand).
//   Size: RelayoutView. Paint: RepaintWindow. Destroy: the quit message with code 0.
//   LeftDown: the pick, the chunk click edits (RunChunkTool), the Bezier drag, the handle-canvas grab, the
//     rotation drag, the texture-area corner grab and the mesh-edit drag, the panel press.
//   MouseMove: the panel shown, then the first of the Bezier drag, the handle move, or the
//     rotation delta, the corner move, the texture pan and the edit drag position.
//   LeftUp: the drags ended, the bake requested when "edit mesh." is on (else the selection
//     ends), the panel release.
//   RightDown / RightUp: the texture pan (and the pipe editor's rotation drag).
//   KeyDown: Up-arrow does nothing; every other key is a hot key, and M (append an object),
//     N (replace it) (LoadObject), X (texture file) and Escape (quit) have their own actions.
//   Drop: DropFile.
void WindowProcedure(System& system, const platform::Message& message);

// The HandleMap bits at view pixel p: 1 when the second TextureArea corner's handle covers it,
// else 2 when the first corner's does, else 0 (the CornerGrab value a press there takes). The
// second corner's bit is bit 2 (p mod 4) + 1 of byte p / 4, the first corner's the bit after it
// (bit 0 of the next byte for p mod 4 = 3); bits beyond the plane read as clear.
std::uint8_t HandleMapCorner(const RenderArena& arena, std::size_t p);

}  // namespace varnel::app
