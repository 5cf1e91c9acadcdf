// The four pre-pass spans.

#include "pixel/prepass_spans.h"

#include <emmintrin.h>

#include <algorithm>

#include "raster/span_clip.h"

namespace varnel::pixel {

namespace {

// The common start of every pre-pass span: the clipped columns, the row offset and, for the
// depth spans, the depth at the first column and the step per pixel.
struct ClippedSpan {
  int x_begin = 0, x_end = 0;
  std::size_t row_offset = 0;
  float z = 0, dz = 0;
};

template <bool kWithDepth>
bool Clip(const raster::PrepassRow& row, ClippedSpan& out) {
  const int width = row.extent.width, height = row.extent.height;
  if (row.y < 0 || row.y >= height) return false;
  float z_a = row.z_a, z_b = row.z_b;
  raster::SpanColumns columns;
  if (!raster::OrderAndClip(row.x_a, z_a, row.x_b, z_b, width, columns)) return false;
  if constexpr (kWithDepth) {
    out.dz = (z_b - z_a) / static_cast<float>(columns.Length());
    // Only a real clip moves the start: 0 x dz would turn an infinite step into a NaN depth.
    if (const int k = columns.Skip(); k != 0) z_a += static_cast<float>(k) * out.dz;
    out.z = z_a;
  }
  out.x_begin = columns.Begin();
  out.x_end = columns.End();
  out.row_offset = static_cast<std::size_t>(row.y) * static_cast<std::size_t>(width);
  return true;
}

// ShadowDarkenSpan, also inlined into the ShadowDarkenWalker's rows.
inline void DarkenRow(const raster::PrepassRow& row) {
  ClippedSpan s;
  if (!Clip<false>(row, s)) return;
  ShadowDarkenPixels(static_cast<std::uint8_t*>(row.target) + s.row_offset, row.image + s.row_offset, s.x_begin,
                     s.x_end);
}

// NearestDepthSpan, also inlined into the NearestDepthWalker's rows.
inline void NearestDepthRow(const raster::PrepassRow& row) {
  ClippedSpan s;
  if (!Clip<true>(row, s)) return;
  float* depth = static_cast<float*>(row.target) + s.row_offset;
  // Without a branch: min(z, d) is z exactly when z < d (d for a NaN z and for equal zeros), so
  // every entry gets what the comparison would leave, and nearer and farther faces interleave in
  // runs no predictor follows.
  __m128 z = _mm_set_ss(s.z);
  const __m128 dz = _mm_set_ss(s.dz);
  for (int x = s.x_begin; x < s.x_end; ++x, z = _mm_add_ss(z, dz))
    _mm_store_ss(depth + x, _mm_min_ss(z, _mm_load_ss(depth + x)));
}

}  // namespace

void NearestDepthSpan(const raster::PrepassRow& row) { NearestDepthRow(row); }

void CoverageCountSpan(const raster::PrepassRow& row) {
  ClippedSpan s;
  if (!Clip<false>(row, s)) return;
  std::uint8_t* count = static_cast<std::uint8_t*>(row.target) + s.row_offset;
  for (int x = s.x_begin; x < s.x_end; ++x)
    if (count[x] != 255) ++count[x];
}

void FourLayerDepthSpan(const raster::PrepassRow& row) {
  ClippedSpan s;
  if (!Clip<true>(row, s)) return;
  float* layers = static_cast<float*>(row.target) + 4 * s.row_offset;
  float z = s.z;
  for (int x = s.x_begin; x < s.x_end; ++x, z += s.dz) {
    float* l = layers + 4 * static_cast<std::size_t>(x);
    if (z < l[0]) {
      l[3] = l[2];
      l[2] = l[1];
      l[1] = l[0];
      l[0] = z;
    } else if (z < l[1]) {
      l[3] = l[2];
      l[2] = l[1];
      l[1] = z;
    } else if (z < l[2]) {
      l[3] = l[2];
      l[2] = z;
    } else if (z < l[3]) {
      l[3] = z;
    }
  }
}

void ShadowDarkenSpan(const raster::PrepassRow& row) { DarkenRow(row); }

void ShadowDarkenPixels(std::uint8_t* mask, std::uint32_t* image, int x_begin, int x_end) {
  // Without branches: overlapping shadow triangles make marked and unmarked pixels alternate
  // in runs no predictor follows. The saturating byte subtraction leaves the fourth byte alone.
  const __m128i darkening = _mm_cvtsi32_si128(0x00444444);
  for (int x = x_begin; x < x_end; ++x) {
    const std::uint32_t p = image[x];
    const auto darker = static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_subs_epu8(_mm_cvtsi32_si128(static_cast<std::int32_t>(p)), darkening)));
    image[x] = mask[x] != 0 ? p : darker;
    mask[x] = 1;
  }
}

void NearestDepthWalker(const raster::PackedPoint (&points)[3], const float (&z)[3], float* depth,
                        raster::PrepassExtent extent) {
  NearestDepthWalkerRows(points, z, depth, extent, 0, extent.height);
}

void NearestDepthWalkerRows(const raster::PackedPoint (&points)[3], const float (&z)[3], float* depth,
                            raster::PrepassExtent extent, int row_begin, int row_end) {
  raster::PrepassRow r;
  r.extent = extent;
  r.target = depth;
  raster::WalkRows(points, z, std::max(row_begin, 0), std::min<int>(row_end, extent.height),
                   [&](int y, int x_a, float z_a, int x_b, float z_b) {
                     r.x_a = x_a;
                     r.x_b = x_b;
                     r.y = y;
                     r.z_a = z_a;
                     r.z_b = z_b;
                     NearestDepthRow(r);
                   });
}

void ShadowDarkenWalker(const raster::PackedPoint (&points)[3], std::uint8_t* mask, std::uint32_t* image,
                        raster::PrepassExtent extent, int row_begin, int row_end) {
  using Policy = raster::walk::FloatEdgeXPolicy;
  const Policy::Vertex no_depth[3] = {};
  raster::PrepassRow r;
  r.extent = extent;
  r.target = mask;
  r.image = image;
  // The span's row inlined into the walk instead of a call through the table per row; the walk
  // carries x alone, as the darkening uses no depth.
  raster::WalkTriangle<Policy>(points, no_depth, {std::max(row_begin, 0), std::min<int>(row_end, extent.height)},
                               [&](int y, int x_a, int x_b) {
                                 r.x_a = x_a;
                                 r.x_b = x_b;
                                 r.y = y;
                                 DarkenRow(r);
                               });
}

}  // namespace varnel::pixel
