// PairSort and KeySort: a four-way interleave shuffle, a partition-exchange sort around a pivot
// value, and a final straight insertion pass. The steps are fixed because callers depend on the
// order in which records of equal key come out.

#include "meshops/pair_sort.h"

#include <array>
#include <utility>

namespace varnel::meshops {
namespace {

// Inputs longer than this are shuffled before partitioning.
constexpr std::size_t kShuffleAbove = 100;
// A range lo..hi with hi - lo below this is left to the insertion pass.
constexpr std::ptrdiff_t kShortestPartitioned = 5;

inline std::int32_t KeyOf(const KeyValue& record) { return static_cast<std::int32_t>(record.key); }
inline std::int32_t KeyOf(std::uint32_t key) { return static_cast<std::int32_t>(key); }

// One interleave pass: out[4j + m] = in[m q + j] for j < q = floor(n / 4), then the last n - 4q
// records unchanged and in order.
template <class T>
void InterleavePass(const T* in, T* out, std::size_t n) {
  const std::size_t q = n / 4;
  for (std::size_t j = 0; j < q; ++j) {
    out[4 * j] = in[j];
    out[4 * j + 1] = in[q + j];
    out[4 * j + 2] = in[2 * q + j];
    out[4 * j + 3] = in[3 * q + j];
  }
  for (std::size_t k = 4 * q; k < n; ++k) out[k] = in[k];
}

// Six passes alternating between the array and the scratch area; the sixth writes the array.
template <class T>
void Shuffle(T* records, T* scratch, std::size_t n) {
  for (int pass = 0; pass < 3; ++pass) {
    InterleavePass(records, scratch, n);
    InterleavePass(scratch, records, n);
  }
}

// The partition-exchange sort of lo..hi. The two sub-ranges of a partition are disjoint, so the
// order in which they are sorted does not change the result: the smaller one is taken first and
// the larger one waits on a fixed stack, which bounds the depth by log2 of the length without
// touching the thread's stack.
template <class T>
void PartitionSort(T* r, std::ptrdiff_t lo, std::ptrdiff_t hi) {
  struct Range {
    std::ptrdiff_t lo, hi;
  };
  std::array<Range, 64> pending;  // each waiting range is at least twice the one above it
  std::size_t waiting = 0;
  for (;;) {
    while (hi - lo >= kShortestPartitioned) {
      // The pivot is the floor of the mean of the two end keys. For keys below 2^31 this is the
      // unsigned 32-bit sum halved; taken in 64 bits it also stays between the two keys for
      // out-of-range keys, so neither scan below can leave the range.
      const std::int64_t pivot = (static_cast<std::int64_t>(KeyOf(r[lo])) + KeyOf(r[hi])) >> 1;
      std::ptrdiff_t i = lo, j = hi;
      while (i <= j) {
        while (KeyOf(r[i]) < pivot) ++i;
        while (KeyOf(r[j]) > pivot) --j;
        if (i <= j) {
          std::swap(r[i], r[j]);
          ++i;
          --j;
        }
      }
      // lo..j and i..hi remain; j < i.
      if (j - lo < hi - i) {
        pending[waiting++] = {i, hi};
        hi = j;
      } else {
        pending[waiting++] = {lo, j};
        lo = i;
      }
    }
    if (waiting == 0) return;
    --waiting;
    lo = pending[waiting].lo;
    hi = pending[waiting].hi;
  }
}

// Record i moves down past every earlier record whose key is strictly greater.
template <class T>
void InsertionPass(T* r, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    const T moving = r[i];
    const std::int32_t key = KeyOf(moving);
    std::size_t j = i;
    while (j > 0 && KeyOf(r[j - 1]) > key) {
      r[j] = r[j - 1];
      --j;
    }
    r[j] = moving;
  }
}

template <class T>
void SortRecords(T* records, T* scratch, std::size_t n) {
  if (n < 2) return;
  if (n > kShuffleAbove) Shuffle(records, scratch, n);
  // Position 0 is left out of the partitions and placed by the insertion pass.
  PartitionSort(records, 1, static_cast<std::ptrdiff_t>(n) - 1);
  InsertionPass(records, n);
}

}  // namespace

void PairSort(KeyValue* records, KeyValue* scratch, std::size_t n) { SortRecords(records, scratch, n); }

void KeySort(std::uint32_t* keys, std::uint32_t* scratch, std::size_t n) { SortRecords(keys, scratch, n); }

}  // namespace varnel::meshops
