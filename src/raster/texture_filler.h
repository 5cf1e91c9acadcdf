// The texture set-up of the textured drawing models 3, 4, 5, 7 and 8: two pairs of texture
// coordinates, depth and x walked down the edges with 8 fraction bits, one texture span per row.
#pragma once

#include <cstdint>

#include "raster/raster_types.h"
#include "raster/texture_spans.h"

namespace varnel::raster {

// One vertex of the set-up: texture coordinates t and environment coordinates e in texels, and
// the integer depth (z rounded, saturated to 16 bits).
struct TextureVertex {
  std::int16_t tu = 0, tv = 0;
  std::int16_t eu = 0, ev = 0;
  std::int16_t z = 0;
};

// Draws the triangle with span (a texture span: the SpanFillerTable's entries 0..3) into the rows
// y_min <= y < y_max (limited to the canvas). The vertices are sorted by y as the Gouraud filler
// sorts them; each edge steps every attribute by round((end - start) 256 / dy) per row, side A
// on the long edge (0 to 2), side B on 0 to 1 and, from row y1 on, on 1 to 2. Rows above the
// region are skipped by multiplication, so a vertex far above the view costs nothing and gives
// the same rows as stepping would. Safe to run on several threads with disjoint rows.
void TextureSetUp(const PackedPoint (&points)[3], const TextureVertex (&vertices)[3], int y_min, int y_max,
                  const IntCanvas& canvas, const TextureMaps& maps, TextureSpan span);

}  // namespace varnel::raster
