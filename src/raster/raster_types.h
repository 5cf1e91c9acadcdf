// The rasteriser's shared vocabulary: PackedPoint, RasterRegion, the canvases the fillers draw
// into, and the named fixed-point formats with their helpers.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <utility>

#include "math/vec.h"

namespace varnel::raster {

// A screen position rounded to the nearest integer (ties to even) and saturated to signed 16
// bits, packed into 32 bits with y in the low half and x in the high half.
struct PackedPoint {
  std::int16_t y = 0;
  std::int16_t x = 0;
  friend bool operator==(const PackedPoint&, const PackedPoint&) = default;
};
static_assert(sizeof(PackedPoint) == 4);

// v held to -32768..32767 (infinities to the nearer end); NaN gives 32767, as minss / maxss
// return their second operand for a NaN first operand.
inline __m128 Clamp16(float v) {
  return _mm_max_ss(_mm_min_ss(_mm_set_ss(v), _mm_set_ss(32767.0f)), _mm_set_ss(-32768.0f));
}

// Rounded to nearest, ties to even, then saturated to -32768..32767. Values beyond the range
// (and infinities) saturate to the nearer end rather than wrapping; NaN gives 32767.
inline std::int16_t RoundSaturate16(float v) { return static_cast<std::int16_t>(_mm_cvtss_si32(Clamp16(v))); }

inline PackedPoint PackPoint(float x, float y) { return {RoundSaturate16(y), RoundSaturate16(x)}; }
inline PackedPoint PackPoint(const math::Vec3& p) { return PackPoint(p.x, p.y); }

// The rows y_min <= y < y_max and columns x_min <= x < x_max of one worker.
struct RasterRegion {
  std::int16_t y_min = 0, y_max = 0, x_min = 0, x_max = 0;
  friend bool operator==(const RasterRegion&, const RasterRegion&) = default;
};

// Depth clear values: integer depth is z x 256 (1280000 is depth 5000); float depth 60000.1.
inline constexpr std::int32_t kIntDepthClear = 1280000;
inline constexpr float kFloatDepthClear = 60000.1f;
static_assert(kIntDepthClear == 0x138800);

// A PickBuffer entry where nothing pickable was drawn.
inline constexpr std::uint32_t kNothingPicked = 0xFFFFFFFFu;

// Half-open row range a filler draws: region rows already limited to the canvas.
struct RowRange {
  int begin = 0, end = 0;
};

// The rows a face (or an edge) draws, first .. end - 1; end <= first for one that draws nothing
// (culled, deleted, or a face with all three vertices on one row).
struct FaceRows {
  std::int16_t first = 0;
  std::int16_t end = 0;
};

// Colour and integer depth planes of width x height pixels, pixel (x, y) at y width + x.
struct IntCanvas {
  std::uint32_t* color = nullptr;
  std::int32_t* depth = nullptr;  // z x 256, smaller is nearer
  int width = 0;
  int height = 0;
};

// Colour and float depth planes of width x height pixels.
struct FloatCanvas {
  std::uint32_t* color = nullptr;
  float* depth = nullptr;
  int width = 0;
  int height = 0;
};

// The region rows of a filler limited to the canvas rows, so that no filler writes outside
// its planes whatever region it is given.
inline RowRange ClipRows(int y_min, int y_max, int height) {
  return {y_min < 0 ? 0 : y_min, y_max > height ? height : y_max};
}

// Fixed-point formats. Screen coordinates are signed 16-bit, so differences are below 2^16 and
// a difference times a 2^16 or 2^15 reciprocal needs 33 bits: such products are formed in 64
// bits. Every value itself fits 32 bits: 22.10 x of a 16-bit coordinate is below 2^26.
namespace fixed {
inline constexpr int kEdge22_10 = 10;  // flat and float-depth edges: x x 1024
inline constexpr int kEdge24_8 = 8;    // Gouraud edges: x x 256
inline constexpr int kFraction8 = 8;   // colour lanes and integer depth: value x 256

// a x b >> shift with the shift flooring (arithmetic), the product in 64 bits.
inline std::int32_t MulShiftFloor(std::int64_t a, std::int64_t b, int shift) {
  return static_cast<std::int32_t>((a * b) >> shift);
}
// ceil(2^35 / d) for the divisors d < 2048: for 0 <= a < 2^24, (a x m) >> 35 = floor(a / d)
// exactly, since 2^11 >= d (the round-up error stays below one unit of the quotient).
inline constexpr int kSmallDivisors = 2048;
inline constexpr auto kReciprocals35 = [] {
  std::array<std::uint64_t, kSmallDivisors> t{};
  for (std::uint64_t d = 1; d < kSmallDivisors; ++d) t[d] = ((std::uint64_t{1} << 35) + d - 1) / d;
  return t;
}();

// a / d truncated toward zero, for d >= 1: the same quotient as a / d, by one multiplication
// for the short spans and edges that make up almost every call.
inline std::int32_t DivTruncFast(std::int32_t a, std::int32_t d) {
  const std::uint32_t magnitude = a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
  if (d >= kSmallDivisors || magnitude >= (1u << 24)) return a / d;
  const auto q =
      static_cast<std::int32_t>((std::uint64_t{magnitude} * kReciprocals35[static_cast<std::size_t>(d)]) >> 35);
  return a < 0 ? -q : q;
}
}  // namespace fixed

// The order of three vertices by y (signed), ascending: if y0 > y1 swap 0 and 1; if y1 > y2
// swap 1 and 2 and start again. Vertices with equal y keep their order.
struct VertexOrder {
  int index[3] = {0, 1, 2};
};
inline VertexOrder SortByY(const PackedPoint (&p)[3]) {
  VertexOrder o;
  int* i = o.index;
  for (;;) {
    if (p[i[0]].y > p[i[1]].y) std::swap(i[0], i[1]);
    if (p[i[1]].y > p[i[2]].y) {
      std::swap(i[1], i[2]);
      continue;
    }
    return o;
  }
}

}  // namespace varnel::raster
