// The pre-pass spans: what the per-pixel models learn about each pixel before shading, and the
// once-per-pixel darkening of the mode-0 shadow. Each follows the PrepassSpan contract: ends in
// either order, it orders and clips for itself (rows 0..height, columns 0..width of the extent,
// the width also being the row length of its buffers).
#pragma once

#include <cstdint>

#include "raster/float_depth_walker.h"

namespace varnel::pixel {

// Target: float depths. Keeps the nearest depth per pixel: if z < buffer[p], buffer[p] = z.
void NearestDepthSpan(const raster::PrepassRow& row);
// Target: bytes. Counts the fragments per pixel, saturating at 255; depth plays no part.
void CoverageCountSpan(const raster::PrepassRow& row);
// Target: four floats per pixel (index 4 p .. 4 p + 3) in ascending order. Inserts z in order;
// the largest of the five falls off the end.
void FourLayerDepthSpan(const raster::PrepassRow& row);
// Target: the ShadowMask bytes; image: the colour plane. A pixel not yet marked loses 0x44
// from each of its blue, green and red bytes (saturating at 0, the fourth byte kept) and is
// marked, so overlapping shadow triangles darken it once. Depth plays no part.
void ShadowDarkenSpan(const raster::PrepassRow& row);

// The pixels x_begin .. x_end - 1 of one row of ShadowDarkenSpan (ordered and clipped already):
// each not yet marked in mask_row loses 0x44 from blue, green and red (saturating) and is marked.
void ShadowDarkenPixels(std::uint8_t* mask_row, std::uint32_t* image_row, int x_begin, int x_end);

// The PrepassWalker with NearestDepthSpan over the whole extent: the same depths as
// PrepassWalker(points, z, NearestDepthSpan, depth, extent, ...), without a call through the
// table per row. depth: the float buffer, rows of extent.width.
void NearestDepthWalker(const raster::PackedPoint (&points)[3], const float (&z)[3], float* depth,
                        raster::PrepassExtent extent);

// The same for the rows row_begin <= y < row_end only (limited to the extent): those rows get
// exactly the depths the whole walk gives them, for callers that read a few rows of a face.
void NearestDepthWalkerRows(const raster::PackedPoint (&points)[3], const float (&z)[3], float* depth,
                            raster::PrepassExtent extent, int row_begin, int row_end);

// The PrepassWalker with ShadowDarkenSpan, for the rows row_begin <= y < row_end of the extent:
// the same pixels as PrepassWalkerRows with that span (whose depths play no part), without a
// call through the table per row. target: the ShadowMask; image: the colour plane.
void ShadowDarkenWalker(const raster::PackedPoint (&points)[3], std::uint8_t* mask, std::uint32_t* image,
                        raster::PrepassExtent extent, int row_begin, int row_end);

}  // namespace varnel::pixel
