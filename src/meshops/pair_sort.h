// The system's one sort, in two widths: PairSort orders 8-byte KeyValue records by key, KeySort
// plain 32-bit keys. The order of equal keys is part of the contract (later steps visit faces
// and edges in it), so both follow one fixed sequence of steps.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varnel::meshops {

// A key below 2^31 (compared as signed 32-bit) and the value that rides along.
struct KeyValue {
  std::uint32_t key = 0;
  std::uint32_t value = 0;
  friend bool operator==(const KeyValue&, const KeyValue&) = default;
};
static_assert(sizeof(KeyValue) == 8);

// Sorts n records in place by key; scratch must hold at least n records and is overwritten.
void PairSort(KeyValue* records, KeyValue* scratch, std::size_t n);
// The same for n keys.
void KeySort(std::uint32_t* keys, std::uint32_t* scratch, std::size_t n);

}  // namespace varnel::meshops
