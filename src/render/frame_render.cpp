// Frame render orchestration. (Placeholder until the render core lands.)

#include "render/frame_render.h"

namespace varnel::render {

void FrameRender(app::System&) {}

}  // namespace varnel::render
