// FrameRender: the current object drawn into the 3D view once per frame.
#pragma once

namespace varnel::app {
struct System;
}

namespace varnel::render {

void FrameRender(app::System& system);

}  // namespace varnel::render
