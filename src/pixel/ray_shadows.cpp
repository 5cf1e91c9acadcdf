// Ray-cast shadows. Not built yet: faces draw nothing.

#include "pixel/ray_shadows.h"

namespace varnel::pixel {

void DrawShadowRayFace(const raster::RasterScene&, const raster::PreparedFace&) {}

}  // namespace varnel::pixel
