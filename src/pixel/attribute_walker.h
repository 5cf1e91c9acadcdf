// The AttributeWalker of the models lit per pixel: walks one triangle's rows inside a worker's
// region and hands each row, with the normal, texture coordinates and depth of both ends, to a
// pixel span.
#pragma once

#include "pixel/pixel_span_table.h"
#include "pixel/pixel_spans.h"
#include "raster/raster_types.h"

namespace varnel::pixel {

// Whether a triangle may draw in the region: false only when none of its rows lies in the region's
// rows or when its vertices' x range, widened by what the 22.10 steps may drift over its rows,
// lies beyond the region's columns. Never false for a triangle with a pixel in the region.
bool FaceMayReach(const raster::PackedPoint (&points)[3], const raster::RasterRegion& region);

// The one triangle walk with the pre-pass's x and z (the PrepassWalker's policy: edges in 22.10
// with the x step round(dx x 1024 / dy), depth steps (dz / dy), each side at row k of its edge
// the start plus k steps), so each row covers exactly the pixels the pre-pass saw there, with
// the same depths at its ends; the normal, u and v of each side step by (end - start) / dy along
// the same edges. For each row y of the triangle with target.region's y_min <= y < y_max:
// span({x_a = side A >> 10, x_b = side B >> 10, y, both ends' attributes}), side A on the edge
// from the top vertex to the bottom one. ends[k] belongs to points[k]. A face with no pixel in
// the region (FaceMayReach) costs only that test. Runs on the calling thread; the span writes
// only inside the region.
void AttributeWalker(const raster::PackedPoint (&points)[3], const PixelEnd (&ends)[3], PixelSpan span,
                     const PixelTarget& target);

}  // namespace varnel::pixel
