// The textured drawing models 3 to 8: which filler, span, maps and per-vertex attributes each
// one draws a face with.
#pragma once

#include "raster/raster_worker.h"

namespace varnel::raster {

// Draws one prepared face of scene.render_mode (3..8; any other mode draws nothing) into the
// rows of face.region:
//   3 texture set-up, span 0, EnvironmentMap, the environment coordinates as t;
//   4 span 1, TextureCoords, environment coordinates, BumpMap, EnvironmentMap;
//   5 span 0, TextureCoords, MainTexture;
//   6 Gouraud texture filler, light-map colours and depths, TextureCoords, MainTexture;
//   7 span 3, TextureCoords, environment coordinates, MainTexture, EnvironmentMap;
//   8 span 2, as mode 4 plus MainTexture.
// The face was prepared with the mode's ModeTraits flags; the scene's DepthBuffer holds integer
// depth. Called by the raster workers, each with its own region.
void DrawTextureModeFace(const RasterScene& scene, const PreparedFace& face);

}  // namespace varnel::raster
