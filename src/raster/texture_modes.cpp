// The textured drawing models 3 to 8.

#include "raster/texture_modes.h"

#include "raster/gouraud_texture_filler.h"
#include "raster/span_filler_table.h"
#include "raster/texture_filler.h"

namespace varnel::raster {

void DrawTextureModeFace(const RasterScene& s, const PreparedFace& face) {
  const int mode = s.render_mode;
  if (mode < 3 || mode > 8 || s.images == nullptr) return;
  const IntCanvas canvas{s.color, static_cast<std::int32_t*>(s.depth), s.width, s.height};
  const TextureImages& images = *s.images;
  if (mode == 6) {
    GouraudTextureVertex v[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t c = face.colours[k];
      v[k] = {static_cast<std::int16_t>(c & 0xFFu),
              static_cast<std::int16_t>((c >> 8) & 0xFFu),
              static_cast<std::int16_t>((c >> 16) & 0xFFu),
              face.depth[k],
              face.texture[k].u,
              face.texture[k].v};
    }
    GouraudTextureFiller(face.points, v, face.region.y_min, face.region.y_max, images.main_texture.data(), canvas);
    return;
  }
  TextureVertex v[3];
  for (int k = 0; k < 3; ++k) {
    const EnvironmentCoords e = face.environment[k];
    const TexCoord16 t = mode == 3 ? TexCoord16{e.u, e.v} : face.texture[k];
    v[k] = {t.u, t.v, e.u, e.v, face.depth[k]};
  }
  TextureMaps maps;
  SpanFiller span = SpanFiller::PlainTexture;
  switch (mode) {
    case 3:
      maps.texture = images.environment_map.data();
      break;
    case 4:
      span = SpanFiller::BumpEnvironment;
      maps.bump_map = images.bump_map.data();
      maps.environment_map = images.environment_map.data();
      break;
    case 5:
      maps.texture = images.main_texture.data();
      break;
    case 7:
      span = SpanFiller::DoubleTexture;
      maps.texture = images.main_texture.data();
      maps.environment_map = images.environment_map.data();
      break;
    default:  // 8
      span = SpanFiller::BumpTexture;
      maps.texture = images.main_texture.data();
      maps.bump_map = images.bump_map.data();
      maps.environment_map = images.environment_map.data();
      break;
  }
  TextureSetUp(face.points, v, face.region.y_min, face.region.y_max, canvas, maps, SpanFillerOf(span).texture);
}

}  // namespace varnel::raster
