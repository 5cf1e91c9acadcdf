// The face fillers of the textured drawing models: which filler, maps and per-vertex attributes
// each one draws a face with. The span comes from the scene (the model's row).
#pragma once

#include "raster/raster_worker.h"

namespace varnel::raster {

// The environment map as the texture, the environment coordinates as the texture coordinates
// ("Spherical Environment Mapping"): the texture set-up with scene.texture_span.
void DrawEnvironmentFace(const RasterScene& scene, const PreparedFace& face);
// The texture set-up with scene.texture_span, the TextureCoords as texture coordinates and the
// environment coordinates beside them, over the MainTexture, BumpMap and EnvironmentMap (each
// span reads the maps it names).
void DrawTextureFace(const RasterScene& scene, const PreparedFace& face);
// The Gouraud texture filler: light-map colours and depths, TextureCoords, MainTexture.
void DrawGouraudTextureFace(const RasterScene& scene, const PreparedFace& face);

}  // namespace varnel::raster
