// The line drawers. LineRun and the shaded line share one walk: x stepped in 16.16 fixed point,
// one run of columns per row. The textured line steps its major axis one pixel at a time with
// 24.8 position, depth and texture coordinates.

#include "raster/line_fillers.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace varnel::raster {

namespace {

template <class Pixel>
inline Pixel* Row(Pixel* image, int width, int y) {
  return image + static_cast<std::ptrdiff_t>(y) * width;
}

// The columns a .. b of a run in either order, the larger excluded, one pixel when they are
// equal: as the half-open range [begin, end).
struct Columns {
  int begin, end;
};
inline Columns RunColumns(int a, int b) {
  if (a > b) std::swap(a, b);
  return {a, a == b ? a + 1 : b};
}

// Where a walk of the rows in [row_begin, row_end) starts: its first and last rows, the step
// and the 16.16 position p of its first row (first > last: no row).
struct RunStart {
  int first, last;
  std::int64_t step, p, p_s;
};
inline RunStart StartRuns(int x_s, int y_s, int x_l, int y_l, int row_begin, int row_end) {
  RunStart r;
  r.first = std::max(y_s, row_begin);
  r.last = static_cast<int>(std::min<std::int64_t>(y_l, std::int64_t{row_end} - 1));
  if (r.first > r.last) return r;
  const std::int64_t dx = static_cast<std::int64_t>(x_l - x_s) * 65536;
  r.step = y_s == y_l ? dx : dx / (y_l - y_s + 1);
  r.p_s = static_cast<std::int64_t>(x_s) * 65536 + 32767;
  r.p = r.p_s + (r.first - y_s) * r.step;
  return r;
}

// The rows of a line from its upper end (x_s, y_s) to (x_l, y_l), y_s <= y_l, top to bottom:
// run(y, columns, k) once per row, for the rows in [row_begin, row_end), k being the number of
// pixels the rows above have drawn. Each row takes 1 / (rows + 1) of the x distance in 16.16
// with the half-pixel bias, so the last row ends just short of x_l; a line on one row is one run
// from x_s to x_l. A walk starting below its upper end starts where the whole walk would be:
// p + j step is exactly the sum of j steps, and the pixels above are one per row while a step is
// below a pixel, else the columns travelled (every run then spans its step). Products in 64 bits
// (coordinates are 16-bit, the step below 2^32).
template <class Run>
inline void WalkRuns(int x_s, int y_s, int x_l, int y_l, int row_begin, int row_end, Run&& run) {
  const RunStart r = StartRuns(x_s, y_s, x_l, y_l, row_begin, row_end);
  if (r.first > r.last) return;
  std::int64_t p = r.p;
  std::int64_t k = r.step > -65536 && r.step < 65536 ? r.first - y_s : std::abs((p >> 16) - (r.p_s >> 16));
  for (int y = r.first; y <= r.last; ++y) {
    const std::int64_t q = p + r.step;
    const Columns c = RunColumns(static_cast<int>(p >> 16), static_cast<int>(q >> 16));
    run(y, c, k);
    k += c.end - c.begin;
    p = q;
  }
}

// Four float lanes (blue, green, red, top) rounded to nearest, ties to even, and saturated to
// 0..255 each: one 32-bit pixel, blue in the lowest byte.
inline std::uint32_t PackLanes(__m128 lanes) {
  const __m128i words = _mm_cvtps_epi32(lanes);
  const __m128i shorts = _mm_packs_epi32(words, words);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts)));
}

inline __m128 Lanes(const math::Vec4& c) { return _mm_setr_ps(c.x, c.y, c.z, c.w); }

// The textured line's 24.8 values: a start and a per-pixel step (end - start) x 256 / n,
// truncated toward zero.
struct Stepped {
  std::int32_t value, step;
};
inline Stepped Step24_8(int start, int end, int n) { return {start * 256, (end - start) * 256 / n}; }

// LineRunRows with its pixels written by store(pixel) one at a time, or by fill(first, last) for
// the runs of more than two pixels of a shallow line.
template <class Pixel, class Store, class Fill>
inline void LineRunRowsWith(int x0, int y0, int x1, int y1, Pixel* image, int width, int row_begin,
                            int row_end, Store&& store, Fill&& fill) {
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  // A steep line moves less than a pixel a row: each row's run is the one pixel where the row
  // starts or ends, whichever is further left (RunColumns of two columns a pixel apart).
  const RunStart r = StartRuns(x0, y0, x1, y1, row_begin, row_end);
  if (r.first > r.last) return;
  if (r.step > -65536 && r.step < 65536) {
    Pixel* row = Row(image, width, r.first);
    std::int64_t p = r.p;
    for (int y = r.first; y <= r.last; ++y, row += width) {
      const std::int64_t q = p + r.step;
      store(row + (std::min(p, q) >> 16));
      p = q;
    }
    return;
  }
  WalkRuns(x0, y0, x1, y1, row_begin, row_end, [&](int y, Columns c, std::int64_t) {
    Pixel* row = Row(image, width, y);
    // Most runs of a steep line are a pixel or two: stored one by one, without a fill's set-up.
    if (c.end - c.begin <= 2) {
      store(row + c.begin);
      if (c.end - c.begin == 2) store(row + c.begin + 1);
      return;
    }
    fill(row + c.begin, row + c.end);
  });
}

}  // namespace

void LineRunRows(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width, int row_begin,
                 int row_end) {
  LineRunRowsWith(
      x0, y0, x1, y1, image, width, row_begin, row_end, [colour](std::uint32_t* p) { *p = colour; },
      [colour](std::uint32_t* first, std::uint32_t* last) { std::fill(first, last, colour); });
}

void LineRunMask(int x0, int y0, int x1, int y1, std::uint8_t* mask, int width) {
  auto store = [](std::uint8_t* p) { std::atomic_ref<std::uint8_t>(*p).store(1, std::memory_order_relaxed); };
  LineRunRowsWith(x0, y0, x1, y1, mask, width, INT_MIN, INT_MAX, store, [&](std::uint8_t* first, std::uint8_t* last) {
    for (; first < last; ++first) store(first);
  });
}

void FillMarked(const std::uint8_t* mask, std::uint32_t* image, std::size_t count, std::uint32_t colour) {
  std::size_t i = 0;
  // Sixteen pixels at a time: most of a view is unmarked, and skipped a vector at once.
  for (; i + 16 <= count; i += 16) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
    auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128()))) ^ 0xFFFFu;
    for (; bits != 0; bits &= bits - 1) image[i + static_cast<unsigned>(__builtin_ctz(bits))] = colour;
  }
  for (; i < count; ++i)
    if (mask[i] != 0) image[i] = colour;
}

void LineRun(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width) {
  LineRunRows(x0, y0, x1, y1, colour, image, width, INT_MIN, INT_MAX);
}

void LineRunBounded(int x0, int y0, int x1, int y1, std::uint32_t colour, std::uint32_t* image, int width,
                    int height) {
  if (InsideLineBox(x0, y0, x1, y1, width, height)) LineRun(x0, y0, x1, y1, colour, image, width);
}

void ShadedLine(int x0, int y0, const math::Vec4& colour0, int x1, int y1, const math::Vec4& colour1, std::uint32_t* image,
                int width) {
  ShadedLineRows(x0, y0, colour0, x1, y1, colour1, image, width, INT_MIN, INT_MAX);
}

void ShadedLineRows(int x0, int y0, const math::Vec4& colour0, int x1, int y1, const math::Vec4& colour1, std::uint32_t* image,
                    int width, int row_begin, int row_end) {
  // The upper end first; on one row the first end counts as the upper one.
  const bool swap = y0 > y1;
  const int x_s = swap ? x1 : x0, y_s = swap ? y1 : y0, x_l = swap ? x0 : x1, y_l = swap ? y0 : y1;
  const __m128 upper = Lanes(swap ? colour1 : colour0), lower = Lanes(swap ? colour0 : colour1);
  const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // One step per pixel of the longer axis; a line of one pixel has nothing to step over.
  const __m128 step = n == 0 ? _mm_setzero_ps() : _mm_div_ps(_mm_sub_ps(lower, upper), _mm_set1_ps(static_cast<float>(n)));
  // The k-th pixel's colour from k itself rather than from k additions, so that a band has the
  // colours of the whole line (k stays far below 2^24, exact as a float).
  WalkRuns(x_s, y_s, x_l, y_l, row_begin, row_end, [&](int y, Columns c, std::int64_t k) {
    std::uint32_t* row = Row(image, width, y);
    __m128 index = _mm_set1_ps(static_cast<float>(k));
    for (int x = c.begin; x < c.end; ++x) {
      row[x] = PackLanes(_mm_add_ps(upper, _mm_mul_ps(index, step)));
      index = _mm_add_ps(index, _mm_set1_ps(1.0f));
    }
  });
}

void TexturedLine(const TexturedLineEnd& end0, const TexturedLineEnd& end1, std::uint32_t* image, std::int32_t* depth,
                  int width, int height, const std::uint32_t* texture) {
  TexturedLineRows(end0, end1, image, depth, width, height, texture, INT_MIN, INT_MAX);
}

void TexturedLineRows(const TexturedLineEnd& end0, const TexturedLineEnd& end1, std::uint32_t* image,
                      std::int32_t* depth, int width, int height, const std::uint32_t* texture, int row_begin,
                      int row_end) {
  auto inside = [&](const TexturedLineEnd& e) { return e.x >= 0 && e.x < width && e.y >= 0 && e.y < height; };
  if (!inside(end0) || !inside(end1)) return;
  if (std::max(end0.y, end1.y) < row_begin || std::min(end0.y, end1.y) >= row_end) return;
  const int dx = end1.x - end0.x, dy = end1.y - end0.y;
  // The walk runs along the longer axis (x on a diagonal) in increasing order of that axis; the
  // far end itself is never drawn.
  const bool along_y = dx == 0 || std::abs(dx) < std::abs(dy);
  const bool swap = along_y ? dy < 0 : dx < 0;
  const TexturedLineEnd& a = swap ? end1 : end0;
  const TexturedLineEnd& b = swap ? end0 : end1;
  const int n = along_y ? b.y - a.y : b.x - a.x;
  if (n == 0) return;
  // The minor axis in 24.8 from the first end: the diagonal steps one whole pixel, a row or a
  // column (dx or dy 0) does not move, the others step (d x 256) / n truncated. Pixel i takes
  // start + i step of each, the same as i steps added one by one; a walk down the rows starts at
  // the band's first row.
  const Stepped minor = along_y ? Step24_8(a.x, b.x, n) : Step24_8(a.y, b.y, n);
  const Stepped z = Step24_8(a.z, b.z, n), u = Step24_8(a.u, b.u, n), v = Step24_8(a.v, b.v, n);
  const int begin = along_y ? static_cast<int>(std::max<std::int64_t>(0, std::int64_t{row_begin} - a.y)) : 0;
  const int end = along_y ? static_cast<int>(std::min<std::int64_t>(n, std::int64_t{row_end} - a.y)) : n;
  for (int i = begin; i < end; ++i) {
    const int major = (along_y ? a.y : a.x) + i;
    const int m = (minor.value + i * minor.step) >> 8;
    const int x = along_y ? m : major, y = along_y ? major : m;
    if (y < row_begin || y >= row_end) continue;
    const std::size_t p = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    const std::int32_t depth_here = z.value + i * z.step;
    if (depth_here < depth[p]) {
      depth[p] = depth_here;
      // Texture coordinates wrap: the texel index is taken modulo 512 x 512 (two's complement).
      const std::int32_t u_here = u.value + i * u.step, v_here = v.value + i * v.step;
      const std::uint32_t texel = static_cast<std::uint32_t>((v_here >> 8) * 512 + (u_here >> 8)) & 0x3FFFFu;
      image[p] = texture[texel];
    }
  }
}

}  // namespace varnel::raster
