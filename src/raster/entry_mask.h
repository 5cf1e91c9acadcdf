// A bit per entry of a 1000 x 1000 off-screen raster (the visibility and probe rasters of the
// inside-face and inside-vertex views), for the views that need a few entries right and no
// others: which faces can write a marked entry, and on which of their rows.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/memory.h"
#include "raster/raster_types.h"

namespace varnel::raster {

inline constexpr int kMaskSide = 1000;

// What a face of the off-screen walks can write: its rows from its top corner's to the one above
// its bottom corner's, and its columns from its corners' leftmost to their rightmost widened by
// the stray of a walked edge (its 22.10 step is rounded, so after k rows it is off by less than
// k / 2048 pixels), both limited to the raster; all bounds inclusive.
struct FaceReach {
  int top = 0, bottom = 0, left = 0, right = 0;
};

// False when the face writes nothing on the raster.
inline bool ReachOf(PackedPoint a, PackedPoint b, PackedPoint c, FaceReach& r) {
  const int y_lo = std::min({a.y, b.y, c.y}), y_hi = std::max({a.y, b.y, c.y});
  const int stray = 1 + (y_hi - y_lo) / 2048;
  r.top = std::max(y_lo, 0);
  r.bottom = std::min(y_hi, kMaskSide) - 1;
  r.left = std::max(std::min({a.x, b.x, c.x}) - stray, 0);
  r.right = std::min(std::max({a.x, b.x, c.x}) + stray, kMaskSide - 1);
  return r.top <= r.bottom && r.left <= r.right;
}

// The marks, in blocks of 8 x 8 entries a word (bit 8 r + c for row r and column c of the
// block), 125 blocks to a row of them: a small face's reach meets one to four words.
class EntryMask {
 public:
  static constexpr int kBlockSide = 8;
  static constexpr std::size_t kBlocksPerSide = kMaskSide / kBlockSide;
  static_assert(kMaskSide % kBlockSide == 0);

  // All clear. Raises MemoryFailure when the block (125 KB) cannot be obtained.
  void Obtain(platform::Memory& memory) { bits_ = memory.ObtainElements<std::uint64_t>(kBlocksPerSide * kBlocksPerSide); }

  void Mark(int row, int column) {
    WordOf(row, column) |= std::uint64_t{1} << (row % kBlockSide * kBlockSide + column % kBlockSide);
  }
  // Marks the columns begin .. end - 1 of the row (0 <= begin, end <= kMaskSide).
  void MarkColumns(int row, int begin, int end) {
    for (int column = begin; column < end;) {
      const int block_end = std::min(end, (column / kBlockSide + 1) * kBlockSide);
      WordOf(row, column) |= ColumnBits(column % kBlockSide, (block_end - 1) % kBlockSide)
                             << (row % kBlockSide * kBlockSide);
      column = block_end;
    }
  }
  // Clears the entry's whole block.
  void ClearBlockOf(int row, int column) { WordOf(row, column) = 0; }
  // Calls each(row, column) for every marked entry, row by row and each row's columns in order
  // (the caller's rows are read front to back), and clears the mask.
  template <class Each>
  void Take(Each&& each) {
    for (std::size_t br = 0; br < kBlocksPerSide; ++br) {
      std::uint64_t* block_row = bits_.data() + br * kBlocksPerSide;
      std::uint64_t any = 0;
      for (std::size_t bc = 0; bc < kBlocksPerSide; ++bc) any |= block_row[bc];
      if (any == 0) continue;
      for (int r = 0; r < kBlockSide; ++r) {
        if (((any >> (kBlockSide * r)) & 0xFFu) == 0) continue;
        const int row = static_cast<int>(br) * kBlockSide + r;
        for (std::size_t bc = 0; bc < kBlocksPerSide; ++bc)
          for (std::uint32_t columns = static_cast<std::uint32_t>(block_row[bc] >> (kBlockSide * r)) & 0xFFu;
               columns != 0; columns &= columns - 1)
            each(row, static_cast<int>(bc) * kBlockSide + __builtin_ctz(columns));
      }
      std::fill_n(block_row, kBlocksPerSide, 0);
    }
  }

  // The rows of the reach's marked entries, first .. last: false when it has none.
  bool MarkedRows(const FaceReach& r, int& first, int& last) const {
    const int br0 = r.top / kBlockSide, br1 = r.bottom / kBlockSide;
    const int bc0 = r.left / kBlockSide, bc1 = r.right / kBlockSide;
    const std::uint64_t first_columns = ColumnBits(r.left % kBlockSide, kBlockSide - 1) * kEveryRow;
    const std::uint64_t last_columns = ColumnBits(0, r.right % kBlockSide) * kEveryRow;
    first = kMaskSide;
    last = -1;
    for (int br = br0; br <= br1; ++br) {
      const std::uint64_t rows =
          RowBits(br == br0 ? r.top % kBlockSide : 0, br == br1 ? r.bottom % kBlockSide : kBlockSide - 1);
      const std::uint64_t* block_row = bits_.data() + static_cast<std::size_t>(br) * kBlocksPerSide;
      std::uint64_t found = 0;
      for (int bc = bc0; bc <= bc1; ++bc) {
        std::uint64_t word = block_row[bc] & rows;
        if (bc == bc0) word &= first_columns;
        if (bc == bc1) word &= last_columns;
        found |= word;
      }
      if (found == 0) continue;
      const int row = br * kBlockSide;
      if (first == kMaskSide) first = row + __builtin_ctzll(found) / kBlockSide;
      last = row + (63 - __builtin_clzll(found)) / kBlockSide;
    }
    return last >= 0;
  }

 private:
  // The bits of rows r0 .. r1 of a block, and of columns c0 .. c1 of one of its rows.
  static std::uint64_t RowBits(int r0, int r1) {
    return (~std::uint64_t{0} << kBlockSide * r0) & (~std::uint64_t{0} >> kBlockSide * (kBlockSide - 1 - r1));
  }
  static std::uint64_t ColumnBits(int c0, int c1) { return (0xFFu << c0) & (0xFFu >> (kBlockSide - 1 - c1)); }
  static constexpr std::uint64_t kEveryRow = 0x0101010101010101u;

  std::uint64_t& WordOf(int row, int column) {
    return bits_[static_cast<std::size_t>(row / kBlockSide) * kBlocksPerSide + static_cast<std::size_t>(column / kBlockSide)];
  }

  platform::Block<std::uint64_t> bits_;
};

}  // namespace varnel::raster
