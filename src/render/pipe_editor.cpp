// The long-pipe editor view. Not built yet: it draws nothing.

#include "render/pipe_editor.h"

namespace varnel::render {

void DrawPipeEditor(const FrameInput&, procedural::LongPipe&, bool) {}

}  // namespace varnel::render
