// The per-pixel worker. Not built yet: it draws nothing.

#include "pixel/pixel_worker.h"

namespace varnel::pixel {

void PixelWorker(const PixelScene&, std::uint32_t) {}

}  // namespace varnel::pixel
