// PairSort and KeySort. (First version: an insertion sort; the specified partition steps follow.)

#include "meshops/pair_sort.h"

namespace varnel::meshops {

void PairSort(KeyValue* records, KeyValue*, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    KeyValue r = records[i];
    std::size_t j = i;
    while (j > 0 && static_cast<std::int32_t>(records[j - 1].key) > static_cast<std::int32_t>(r.key)) {
      records[j] = records[j - 1];
      --j;
    }
    records[j] = r;
  }
}

void KeySort(std::uint32_t* keys, std::uint32_t*, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    std::uint32_t k = keys[i];
    std::size_t j = i;
    while (j > 0 && static_cast<std::int32_t>(keys[j - 1]) > static_cast<std::int32_t>(k)) {
      keys[j] = keys[j - 1];
      --j;
    }
    keys[j] = k;
  }
}

}  // namespace varnel::meshops
