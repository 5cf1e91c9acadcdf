// The median of a series of timings, for the benchmarks that report medians of their own rounds.
#pragma once

#include <algorithm>
#include <vector>

namespace varnel::bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace varnel::bench
