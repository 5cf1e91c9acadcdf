// Items grouped by key in ascending item order, by a counting sort: the faces at each vertex or
// at each edge, visited in face order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/memory.h"

namespace varnel::meshops {

struct GroupedItems {
  platform::Block<std::uint64_t> begin;  // key_count + 1 entries; key k's items are items[begin[k]] .. items[begin[k + 1] - 1]
  platform::Block<std::uint32_t> items;
  std::span<const std::uint32_t> Of(std::uint32_t key) const {
    return {items.data() + begin[key], static_cast<std::size_t>(begin[key + 1] - begin[key])};
  }
};

// Groups items 0 .. item_count - 1 by their keys: keys_of(item, keys) writes up to three keys of
// the item, each below key_count, and returns how many; it is called twice per item and must
// give the same keys both times. An item listed under one key twice appears twice. Raises
// MemoryFailure when the two arrays cannot be obtained.
template <class KeysOf>
GroupedItems GroupByKey(platform::Memory& memory, std::uint32_t key_count, std::uint32_t item_count, KeysOf&& keys_of) {
  GroupedItems g;
  g.begin = memory.ObtainElements<std::uint64_t>(static_cast<std::size_t>(key_count) + 1);
  std::uint64_t* begin = g.begin.data();
  std::uint32_t keys[3];
  for (std::uint32_t item = 0; item < item_count; ++item) {
    const int n = keys_of(item, keys);
    for (int j = 0; j < n; ++j) ++begin[keys[j] + 1];
  }
  for (std::uint32_t k = 0; k < key_count; ++k) begin[k + 1] += begin[k];
  g.items = memory.ObtainElements<std::uint32_t>(static_cast<std::size_t>(begin[key_count]));
  // begin[k] serves as key k's fill cursor and so ends at begin[k + 1]; the shift puts it back.
  for (std::uint32_t item = 0; item < item_count; ++item) {
    const int n = keys_of(item, keys);
    for (int j = 0; j < n; ++j) g.items[begin[keys[j]]++] = item;
  }
  for (std::uint32_t k = key_count; k > 0; --k) begin[k] = begin[k - 1];
  begin[0] = 0;
  return g;
}

}  // namespace varnel::meshops
