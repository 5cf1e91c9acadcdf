// The float-depth walker's flat span and the PrepassWalker, over the triangle walk with the
// float-depth policy of float_depth_walk.h.

#include "raster/float_depth_walker.h"

#include <emmintrin.h>

#include <algorithm>

#include "raster/span_clip.h"

namespace varnel::raster {

namespace {

using walk::FloatDepthPolicy;
using walk::FloatEnd;

// The built-in span (FloatFlatSpan), inlined into the walk.
inline void FlatSpanStep(const FloatCanvas& canvas, int y, FloatEnd a, FloatEnd b, std::uint32_t colour) {
  SpanColumns columns;
  if (!OrderAndClip(a.x, a.z, b.x, b.z, canvas.width, columns)) return;
  const float dz = (b.z - a.z) * (1.0f / static_cast<float>(columns.Length()));
  // Only a real clip moves the start: 0 x dz would turn an infinite step into a NaN depth.
  if (const int k = columns.Skip(); k != 0) a.z += static_cast<float>(k) * dz;
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width);
  std::uint32_t* color_row = canvas.color + row;
  float* depth_row = canvas.depth + row;
  // Without a branch (nearer and farther faces interleave in runs no predictor follows): every
  // pixel is written, with the colour and depth the comparison leaves; an ordered comparison,
  // so a NaN depth never wins.
  __m128 depth = _mm_set_ss(a.z);
  const __m128 step = _mm_set_ss(dz);
  const __m128i colours = _mm_cvtsi32_si128(static_cast<std::int32_t>(colour));
  const int x_end = columns.End();
  for (int x = columns.Begin(); x < x_end; ++x, depth = _mm_add_ss(depth, step)) {
    const __m128 stored = _mm_load_ss(depth_row + x);
    const __m128i nearer = _mm_castps_si128(_mm_cmplt_ss(depth, stored));
    const __m128i old_colour = _mm_cvtsi32_si128(static_cast<std::int32_t>(color_row[x]));
    color_row[x] = static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_or_si128(_mm_and_si128(nearer, colours), _mm_andnot_si128(nearer, old_colour))));
    _mm_store_ss(depth_row + x, _mm_min_ss(depth, stored));
  }
}

}  // namespace

// Shares its step with FloatFlatFiller, so equal ends give equal pixels.
void FloatFlatSpan(const FloatCanvas& canvas, int y, int x_a, float z_a, int x_b, float z_b, std::uint32_t colour) {
  FlatSpanStep(canvas, y, {x_a, z_a}, {x_b, z_b}, colour);
}

void FloatFlatFiller(const PackedPoint (&points)[3], const float (&z)[3], std::uint32_t colour, int y_min, int y_max,
                     const FloatCanvas& canvas) {
  WalkTriangle<FloatDepthPolicy>(points, z, ClipRows(y_min, y_max, canvas.height),
                                 [&](int y, FloatEnd a, FloatEnd b) { FlatSpanStep(canvas, y, a, b, colour); });
}

void PrepassWalker(const PackedPoint (&points)[3], const float (&z)[3], PrepassSpan span, void* target,
                   PrepassExtent extent, std::uint32_t* image) {
  PrepassWalkerRows(points, z, span, target, extent, image, 0, extent.height);
}

void PrepassWalkerRows(const PackedPoint (&points)[3], const float (&z)[3], PrepassSpan span, void* target,
                       PrepassExtent extent, std::uint32_t* image, int row_begin, int row_end) {
  if (span == nullptr) return;
  // One record serves all rows: the fields set here stay fixed, the rest are overwritten before
  // each call. A span that needs them after returning must copy them.
  PrepassRow r;
  r.extent = extent;
  r.target = target;
  r.image = image;
  // A band of -5..1000 on an extent 480 high walks rows 0..479.
  WalkTriangle<FloatDepthPolicy>(points, z, {std::max(row_begin, 0), std::min<int>(row_end, extent.height)},
                                 [&](int y, FloatEnd a, FloatEnd b) {
                                   r.x_a = a.x;
                                   r.x_b = b.x;
                                   r.y = y;
                                   r.z_a = a.z;
                                   r.z_b = b.z;
                                   span(r);
                                 });
}

}  // namespace varnel::raster
