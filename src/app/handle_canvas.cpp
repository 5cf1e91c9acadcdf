// The handle canvas. Not built yet: it draws nothing.

#include "app/handle_canvas.h"

namespace varnel::app {

void DrawHandleCanvas(System&) {}

}  // namespace varnel::app
