// The AttributeWalker of the models lit per pixel: walks one triangle's rows inside a worker's
// region and hands each row, with the normal, texture coordinates and depth of both ends, to a
// pixel span.
#pragma once

#include "pixel/pixel_span_table.h"
#include "pixel/pixel_spans.h"
#include "raster/raster_types.h"

namespace varnel::pixel {

// The walk of the pre-pass (the PrepassWalker's: vertices sorted by y, edges in 22.10 with the x
// step round(dx x 1024 / dy), the sides at row y the edge start plus (y - y_start) steps), so each
// row covers exactly the pixels the pre-pass saw there; the normal, u and v of each side step by
// (end - start) / dy along the same edges, z as the pre-pass's. For each row y of the triangle with
// target.region's y_min <= y < y_max: span({x_a = side A >> 10, x_b = side B >> 10, y, ends}),
// side A on the edge from the top vertex to the bottom one. ends[k] belongs to points[k]. Faces
// without a row in the region cost only their row test. Runs on the calling thread; the span
// writes only inside the region.
// Whether a triangle may draw in the region: false only when none of its rows lies in the region's
// rows or when its vertices' x range, widened by what the 22.10 steps may drift over its rows,
// lies beyond the region's columns. Never false for a triangle with a pixel in the region.
bool FaceMayReach(const raster::PackedPoint (&points)[3], const raster::RasterRegion& region);

void AttributeWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], PixelSpan span,
                     const PixelTarget& target);

}  // namespace varnel::pixel
