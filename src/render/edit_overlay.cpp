// The mesh-edit overlay. Not built yet: it draws nothing.

#include "render/edit_overlay.h"

namespace varnel::render {

void DrawEditMarkers(const FrameInput&) {}

}  // namespace varnel::render
