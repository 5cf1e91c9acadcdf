// PairSort and KeySort: the order of equal keys is fixed by the steps (shuffle, partition around
// a pivot value, insertion pass), so the tests pin exact outputs, not just sortedness.

#include "meshops/pair_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace varnel::meshops {
namespace {

// The steps written out plainly, recursion and all, as the reference for the library's
// iterative, depth-bounded form.
void ReferencePartition(std::vector<KeyValue>& r, long lo, long hi) {
  if (hi - lo < 5) return;
  const std::int32_t p = static_cast<std::int32_t>((r[lo].key + r[hi].key) / 2);  // unsigned 32-bit sum
  long i = lo, j = hi;
  while (i <= j) {
    while (static_cast<std::int32_t>(r[i].key) < p) ++i;
    while (static_cast<std::int32_t>(r[j].key) > p) --j;
    if (i <= j) std::swap(r[i++], r[j--]);
  }
  if (lo < j) ReferencePartition(r, lo, j);
  if (i < hi) ReferencePartition(r, i, hi);
}

std::vector<KeyValue> ReferencePairSort(std::vector<KeyValue> r) {
  const std::size_t n = r.size();
  if (n < 2) return r;
  if (n > 100) {
    std::vector<KeyValue> other(n);
    std::vector<KeyValue>* in = &r;
    std::vector<KeyValue>* out = &other;
    for (int pass = 0; pass < 6; ++pass) {
      const std::size_t q = n / 4;
      for (std::size_t j = 0; j < q; ++j)
        for (std::size_t m = 0; m < 4; ++m) (*out)[4 * j + m] = (*in)[m * q + j];
      for (std::size_t k = 4 * q; k < n; ++k) (*out)[k] = (*in)[k];
      std::swap(in, out);
    }
  }
  ReferencePartition(r, 1, static_cast<long>(n) - 1);
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && static_cast<std::int32_t>(r[j - 1].key) > static_cast<std::int32_t>(r[j].key); --j)
      std::swap(r[j], r[j - 1]);
  return r;
}

std::vector<KeyValue> Sorted(std::vector<KeyValue> records) {
  std::vector<KeyValue> scratch(records.size());
  PairSort(records.data(), scratch.data(), records.size());
  return records;
}

TEST(PairSort, HandWorkedOrdersOfEqualKeys) {
  struct Case {
    const char* name;
    std::vector<KeyValue> input, expected;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"one", {{7, 1}}, {{7, 1}}},
      // Six records or fewer: only the insertion pass, which is stable.
      {"stable short", {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}}, {{1, 'b'}, {2, 'd'}, {3, 'a'}, {3, 'c'}}},
      // Seven records: positions 1..6 are partitioned around p = (3 + 3) / 2 = 3; the swaps
      // (1,6), (3,5), (4,4) reverse the 3s, which the insertion pass then leaves as they are.
      {"partition reverses equal keys",
       {{0, 'a'}, {3, 'b'}, {1, 'c'}, {3, 'd'}, {3, 'e'}, {1, 'f'}, {3, 'g'}},
       {{0, 'a'}, {1, 'c'}, {1, 'f'}, {3, 'g'}, {3, 'e'}, {3, 'd'}, {3, 'b'}}},
      // Position 0 takes no part in the partition and is placed by the insertion pass.
      {"record 0 placed last",
       {{9, 'a'}, {1, 'b'}, {2, 'c'}, {3, 'd'}, {4, 'e'}, {5, 'f'}, {6, 'g'}},
       {{1, 'b'}, {2, 'c'}, {3, 'd'}, {4, 'e'}, {5, 'f'}, {6, 'g'}, {9, 'a'}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sorted(c.input), c.expected) << c.name;
    EXPECT_EQ(ReferencePairSort(c.input), c.expected) << c.name;
  }
}

TEST(PairSort, MatchesTheStepsOnRandomInputsOfEverySize) {
  std::mt19937 rng(12345);
  // Sizes around the shuffle threshold (100) and the depth-bound threshold (5000); key ranges
  // from all-equal to nearly distinct; values record the input position.
  for (std::size_t n : {2u, 6u, 7u, 12u, 99u, 100u, 101u, 103u, 4999u, 5001u, 40000u}) {
    for (std::uint32_t key_range : {1u, 3u, 50u, 1u << 30}) {
      std::uniform_int_distribution<std::uint32_t> key(0, key_range - 1);
      std::vector<KeyValue> input(n);
      for (std::size_t i = 0; i < n; ++i) input[i] = {key(rng), static_cast<std::uint32_t>(i)};
      const std::vector<KeyValue> got = Sorted(input);
      ASSERT_EQ(got, ReferencePairSort(input)) << "n=" << n << " keys<" << key_range;
      ASSERT_TRUE(std::is_sorted(got.begin(), got.end(), [](auto a, auto b) { return a.key < b.key; }));
    }
  }
}

TEST(PairSort, SkewedAndPresortedInputsSortCompletely) {
  // Keys that double (each partition splits off little), already sorted and reversed runs: the
  // iterative partition must neither overflow its fixed stack nor lose records.
  const std::size_t n = 200000;
  for (int pattern = 0; pattern < 3; ++pattern) {
    std::vector<KeyValue> input(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t k = pattern == 0 ? (1u << (i % 31)) - 1 : pattern == 1 ? static_cast<std::uint32_t>(i)
                                                                           : static_cast<std::uint32_t>(n - i);
      input[i] = {k, static_cast<std::uint32_t>(i)};
    }
    const std::vector<KeyValue> got = Sorted(input);
    EXPECT_EQ(got, ReferencePairSort(input)) << pattern;
  }
}

TEST(KeySort, SameStepsOnPlainKeys) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint32_t> key(0, 999);
  for (std::size_t n : {0u, 1u, 5u, 7u, 150u, 6000u}) {
    std::vector<std::uint32_t> keys(n), scratch(n);
    for (auto& k : keys) k = key(rng);
    std::vector<std::uint32_t> expected = keys;
    std::sort(expected.begin(), expected.end());
    KeySort(keys.data(), scratch.data(), n);
    EXPECT_EQ(keys, expected) << n;
  }
}

TEST(PairSort, KeysAboveTheContractStayInsideTheArray) {
  // Keys are below 2^31 by contract; larger ones (negative as signed) must still neither read
  // outside the records nor lose any: they sort as signed numbers.
  std::vector<KeyValue> input;
  for (std::uint32_t i = 0; i < 300; ++i) input.push_back({i % 3 == 0 ? 0x80000000u + i : 0xFFFFFFF0u + i % 7, i});
  const std::vector<KeyValue> got = Sorted(input);
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](auto a, auto b) {
    return static_cast<std::int32_t>(a.key) < static_cast<std::int32_t>(b.key);
  }));
  std::vector<std::uint32_t> values;
  for (const KeyValue& r : got) values.push_back(r.value);
  std::sort(values.begin(), values.end());
  for (std::uint32_t i = 0; i < 300; ++i) ASSERT_EQ(values[i], i);
}

}  // namespace
}  // namespace varnel::meshops
