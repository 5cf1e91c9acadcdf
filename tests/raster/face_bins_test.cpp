// The front end's bins: every band lists exactly the items whose rows reach it, ascending,
// whatever the number of shares that made them.

#include "raster/face_bins.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel::raster {
namespace {

// The lists the bins should hold: band b, every item i whose rows (limited to the view) reach one
// of b's rows, ascending.
std::vector<std::vector<std::uint32_t>> Expected(const std::vector<FaceRows>& rows, const BandGrid& grid) {
  std::vector<std::vector<std::uint32_t>> bands(static_cast<std::size_t>(grid.Count()));
  for (int b = 0; b < grid.Count(); ++b) {
    const RowRange r = grid.Rows(b);
    for (std::uint32_t i = 0; i < rows.size(); ++i)
      for (int y = r.begin; y < r.end; ++y)
        if (y >= rows[i].first && y < rows[i].end) {
          bands[static_cast<std::size_t>(b)].push_back(i);
          break;
        }
  }
  return bands;
}

// The bins made by `shares` workers, one after the other, through the three steps.
std::vector<std::vector<std::uint32_t>> Binned(const std::vector<FaceRows>& rows, const BandGrid& grid,
                                               std::uint32_t shares) {
  std::vector<std::uint32_t> cursors(BinCursorEntries(grid, shares)), begins(BinBeginEntries(grid));
  FaceBins bins{grid, shares, cursors.data(), begins.data(), nullptr};
  const auto count = static_cast<std::uint32_t>(rows.size());
  for (std::uint32_t s = 0; s < shares; ++s)
    CountBins(rows.data(), Share(count, s, shares), Share(count, s + 1, shares), grid, bins.CursorsOf(s));
  std::vector<std::uint32_t> items(PlaceBins(bins) + 1, 0xDEADBEEFu);  // one past the end, to see it untouched
  bins.items = items.data();
  for (std::uint32_t s = 0; s < shares; ++s)
    FillBins(rows.data(), Share(count, s, shares), Share(count, s + 1, shares), grid, bins.CursorsOf(s), items.data());
  EXPECT_EQ(items.back(), 0xDEADBEEFu);
  std::vector<std::vector<std::uint32_t>> bands;
  for (int b = 0; b < grid.Count(); ++b) bands.emplace_back(bins.Band(b).begin(), bins.Band(b).end());
  return bands;
}

TEST(BandGrid, BandsCoverTheRowsOnceTheLastShorter) {
  struct Case {
    int rows, height, count, last_begin, last_end;
  };
  const Case cases[] = {{16, 72, 5, 64, 72}, {16, 64, 4, 48, 64}, {1, 3, 3, 2, 3}, {100, 7, 1, 0, 7}};
  for (const Case& c : cases) {
    const BandGrid grid{c.rows, c.height};
    ASSERT_EQ(grid.Count(), c.count) << c.rows << " " << c.height;
    EXPECT_EQ(grid.Rows(c.count - 1).begin, c.last_begin);
    EXPECT_EQ(grid.Rows(c.count - 1).end, c.last_end);
    for (int b = 0; b + 1 < c.count; ++b) EXPECT_EQ(grid.Rows(b).end, grid.Rows(b + 1).begin);
  }
  EXPECT_EQ((BandGrid{16, 0}).Count(), 0);
}

// Bands of 4 rows over a view of 14 (bands 0..3, the last of rows 12 and 13):
//   item 0  rows 3..4    ends on band 0's last row, starts band 1 (two bands)
//   item 1  rows 4..7    exactly band 1
//   item 2  rows 0..13   every band
//   item 3  rows 5..4    empty (end below first): none
//   item 4  rows 8..8    empty (end = first): none
//   item 5  rows -20..1  above the view but for rows 0 and 1: band 0
//   item 6  rows 13..40  the last row and below: band 3
//   item 7  rows 14..30  below the view: none
//   item 8  rows -9..-1  above the view: none
//   item 9  rows 7..8    band 1's last row only
TEST(FaceBins, EachBandListsTheItemsReachingItInOrderForAnyShares) {
  const std::vector<FaceRows> rows = {{3, 5}, {4, 8}, {0, 14}, {5, 4}, {8, 8}, {-20, 2}, {13, 41}, {14, 31}, {-9, 0}, {7, 8}};
  const BandGrid grid{4, 14};
  const std::vector<std::vector<std::uint32_t>> expected = {{0, 2, 5}, {0, 1, 2, 9}, {2}, {2, 6}};
  ASSERT_EQ(Expected(rows, grid), expected);  // the rule, as the table above reads it
  for (std::uint32_t shares : {1u, 2u, 3u, 4u, 7u, 16u}) EXPECT_EQ(Binned(rows, grid, shares), expected) << shares;
}

TEST(FaceBins, RandomRowsOnManyGridsAndShares) {
  std::uint32_t seed = 99;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int round = 0; round < 20; ++round) {
    const BandGrid grid{1 + next(40), 1 + next(300)};
    std::vector<FaceRows> rows(static_cast<std::size_t>(next(500)));
    for (FaceRows& r : rows) {
      const int first = next(grid.height + 60) - 30;
      r = {static_cast<std::int16_t>(first), static_cast<std::int16_t>(first + next(grid.height / 2 + 2) - 1)};
    }
    const auto expected = Expected(rows, grid);
    for (std::uint32_t shares : {1u, 2u, 3u, 4u, 7u, 16u}) EXPECT_EQ(Binned(rows, grid, shares), expected) << round;
  }
}

}  // namespace
}  // namespace varnel::raster
