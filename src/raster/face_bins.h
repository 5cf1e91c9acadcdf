// The front end's bins: the faces (or edges) of one frame sorted to the bands of rows they
// reach, each band's list in submission order. A band drawn from its list alone gives each of its
// pixels the faces the whole walk gives it, in the same order, so bands drawn on any workers in
// any order make the picture the whole walk makes. The bins are made by any number of workers in
// three steps: each counts the bands of its own share of the items (CountBins), the frame thread
// places the lists (PlaceBins), each writes its share in (FillBins); then any worker draws any band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "raster/raster_types.h"

namespace varnel::raster {

// Bands of `rows` rows over a view `height` rows high: band b holds the rows b rows ..
// min((b + 1) rows, height) - 1. Both below 2^15, as every view's rows are.
struct BandGrid {
  int rows = 16;  // at least 1
  int height = 0;

  int Count() const { return height > 0 ? (height + rows - 1) / rows : 0; }
  RowRange Rows(int band) const { return {band * rows, (band + 1) * rows < height ? (band + 1) * rows : height}; }
};

// Share s of `shares` of count items: the items Share(count, s, shares) ..
// Share(count, s + 1, shares) - 1.
constexpr std::uint32_t Share(std::uint32_t count, std::uint32_t s, std::uint32_t shares) {
  return static_cast<std::uint32_t>(std::uint64_t{count} * s / shares);
}

// The bins of one frame made by `shares` workers over the bands of `grid`. `cursors` holds shares
// x bands entries (share s's at s x bands): first each share's counts per band, then where its
// items of each band go; `band_begin` holds bands + 1 entries, the lists' bounds in `items`.
struct FaceBins {
  BandGrid grid;
  std::uint32_t shares = 1;
  std::uint32_t* cursors = nullptr;
  std::uint32_t* band_begin = nullptr;
  std::uint32_t* items = nullptr;  // PlaceBins' total entries, obtained after it

  std::uint32_t* CursorsOf(std::uint32_t share) const {
    return cursors + static_cast<std::size_t>(share) * static_cast<std::size_t>(grid.Count());
  }
  // Band b's items, ascending (the order they were submitted in).
  std::span<const std::uint32_t> Band(int band) const {
    return {items + band_begin[band], items + band_begin[band + 1]};
  }
};

// The entries `cursors` and `band_begin` need for the grid and shares.
std::size_t BinCursorEntries(const BandGrid& grid, std::uint32_t shares);
std::size_t BinBeginEntries(const BandGrid& grid);

// The count, one share's worker: counts[b] = how many of the items begin .. end - 1 reach band b, by
// their rows (rows[i].first .. rows[i].end - 1, limited to the grid; an item whose rows are empty
// there reaches none). counts holds the grid's band count of entries.
void CountBins(const FaceRows* rows, std::uint32_t begin, std::uint32_t end, const BandGrid& grid,
               std::uint32_t* counts);
// The placing, on one thread once every share is counted: turns the counts into each share's first
// place in each band's list (band by band, the shares in order within each band) and sets
// band_begin; returns the number of entries `items` must hold.
std::size_t PlaceBins(FaceBins& bins);
// The fill, one share's worker, over the same items as its count: each item's index written into
// the list of every band it reaches, at that share's cursors, which advance.
void FillBins(const FaceRows* rows, std::uint32_t begin, std::uint32_t end, const BandGrid& grid,
              std::uint32_t* cursors, std::uint32_t* items);

}  // namespace varnel::raster
