// The face fillers of the textured drawing models.

#include "raster/texture_modes.h"

#include "raster/gouraud_texture_filler.h"
#include "raster/texture_filler.h"

namespace varnel::raster {

namespace {

// The depth plane is read as 32-bit integers, the texture spans storing depth x 256 in it, so
// whatever clears or shares it must use that layout.
IntCanvas CanvasOf(const RasterScene& s) { return {s.color, static_cast<std::int32_t*>(s.depth), s.width, s.height}; }

// The texture set-up of one face, texture coordinates from the environment or the TextureCoords.
void DrawWithSpan(const RasterScene& s, const PreparedFace& face, bool environment_as_texture) {
  // Without images or a span the face is skipped, leaving colour and depth untouched.
  if (s.images == nullptr || s.texture_span == nullptr) return;
  const procedural::TextureImages& images = *s.images;
  TextureVertex v[3];
  for (int k = 0; k < 3; ++k) {
    const EnvironmentCoords e = face.environment[k];
    const mesh::TexCoord16 t = environment_as_texture ? mesh::TexCoord16{e.u, e.v} : face.texture[k];
    v[k] = {t.u, t.v, e.u, e.v, face.depth[k]};
  }
  TextureMaps maps;
  maps.texture = environment_as_texture ? images.environment_map.data() : images.main_texture.data();
  // For the environment case these two stay null, so the scene's span must read maps.texture
  // alone, as PlainTextureSpan does; BumpTextureSpan would dereference null.
  if (!environment_as_texture) {
    maps.bump_map = images.bump_map.data();
    maps.environment_map = images.environment_map.data();
  }
  // Only the region's rows are passed on; columns are clipped to the canvas width, so concurrent
  // workers need disjoint rows.
  TextureSetUp(face.points, v, face.region.y_min, face.region.y_max, CanvasOf(s), maps, s.texture_span);
}

}  // namespace

void DrawEnvironmentFace(const RasterScene& s, const PreparedFace& face) { DrawWithSpan(s, face, true); }

void DrawTextureFace(const RasterScene& s, const PreparedFace& face) { DrawWithSpan(s, face, false); }

void DrawGouraudTextureFace(const RasterScene& s, const PreparedFace& face) {
  if (s.images == nullptr) return;
  GouraudTextureVertex v[3];
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t c = face.colours[k];
    // The low three bytes become separate values 0..255 and the top byte is dropped: 0x00804020
    // gives 32, 64, 128.
    v[k] = {static_cast<std::int16_t>(c & 0xFFu),
            static_cast<std::int16_t>((c >> 8) & 0xFFu),
            static_cast<std::int16_t>((c >> 16) & 0xFFu),
            face.depth[k],
            face.texture[k].u,
            face.texture[k].v};
  }
  GouraudTextureFiller(face.points, v, face.region.y_min, face.region.y_max, s.images->main_texture.data(),
                       CanvasOf(s));
}

}  // namespace varnel::raster
