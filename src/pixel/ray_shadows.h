// The ray-cast shadow frame (RenderMode 100): every visible pixel lit by the three lights, a
// light counting only when no other face lies between it and the pixel.
#pragma once

#include "raster/raster_worker.h"

namespace varnel::pixel {

// The ShadowRayWalker of one prepared face (its culling test passed), inside face.region: its
// pixels that are the nearest surface (the AuxBuffer's pre-pass depth) get their shadowed light.
void DrawShadowRayFace(const raster::RasterScene& scene, const raster::PreparedFace& face);

}  // namespace varnel::pixel
