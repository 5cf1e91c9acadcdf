// The bins of the front end: counting, placing and filling the bands' lists.

#include "raster/face_bins.h"

#include <algorithm>

namespace varnel::raster {

namespace {

// The band of a row, y / rows, by one multiplication: with m = ceil(2^32 / rows), y m / 2^32
// exceeds y / rows by less than y rows / 2^32 / rows < 1 / (4 rows) for y and rows below 2^15,
// too little to reach the next whole number.
struct BandOfRow {
  std::uint64_t m;
  explicit BandOfRow(int rows) : m(((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(rows) - 1) / static_cast<std::uint64_t>(rows)) {}
  int operator()(int y) const { return static_cast<int>((static_cast<std::uint64_t>(y) * m) >> 32); }
};

// The bands item i reaches, first .. last inclusive, or false for none: its rows limited to the
// grid, each band the one holding that row.
inline bool BandsOf(const FaceRows& r, const BandGrid& grid, const BandOfRow& band_of, int& first, int& last) {
  const int begin = std::max<int>(r.first, 0), end = std::min<int>(r.end, grid.height);
  if (begin >= end) return false;
  first = band_of(begin);
  last = band_of(end - 1);
  return true;
}

}  // namespace

std::size_t BinCursorEntries(const BandGrid& grid, std::uint32_t shares) {
  return static_cast<std::size_t>(grid.Count()) * shares;
}

std::size_t BinBeginEntries(const BandGrid& grid) { return static_cast<std::size_t>(grid.Count()) + 1; }

void CountBins(const FaceRows* rows, std::uint32_t begin, std::uint32_t end, const BandGrid& grid,
               std::uint32_t* counts) {
  std::fill_n(counts, grid.Count(), 0u);
  const BandOfRow band_of(grid.rows);
  for (std::uint32_t i = begin; i < end; ++i) {
    int first = 0, last = 0;
    if (!BandsOf(rows[i], grid, band_of, first, last)) continue;
    ++counts[first];  // most items lie in one band
    for (int b = first + 1; b <= last; ++b) ++counts[b];
  }
}

std::size_t PlaceBins(FaceBins& bins) {
  const int bands = bins.grid.Count();
  std::size_t next = 0;
  for (int b = 0; b < bands; ++b) {
    bins.band_begin[b] = static_cast<std::uint32_t>(next);
    for (std::uint32_t s = 0; s < bins.shares; ++s) {
      std::uint32_t& cursor = bins.CursorsOf(s)[b];
      const std::uint32_t count = cursor;
      cursor = static_cast<std::uint32_t>(next);
      next += count;
    }
  }
  bins.band_begin[bands] = static_cast<std::uint32_t>(next);
  return next;
}

void FillBins(const FaceRows* rows, std::uint32_t begin, std::uint32_t end, const BandGrid& grid,
              std::uint32_t* cursors, std::uint32_t* items) {
  const BandOfRow band_of(grid.rows);
  for (std::uint32_t i = begin; i < end; ++i) {
    int first = 0, last = 0;
    if (!BandsOf(rows[i], grid, band_of, first, last)) continue;
    items[cursors[first]++] = i;
    for (int b = first + 1; b <= last; ++b) items[cursors[b]++] = i;
  }
}

}  // namespace varnel::raster
