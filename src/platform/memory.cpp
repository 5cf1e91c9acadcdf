// The one allocation path.

#include "platform/memory.h"

#include <cstdlib>

namespace varnel {

void detail::FreeBlock::operator()(void* p) const noexcept { std::free(p); }

void* Memory::Obtain(std::size_t bytes) {
  if (bytes > limit_.load(std::memory_order_relaxed)) throw MemoryFailure();
  // Take one success off the count, or fail when none is left; a negative count never fails.
  std::int64_t left = fail_after_.load(std::memory_order_relaxed);
  while (left >= 0) {
    if (left == 0) throw MemoryFailure();
    if (fail_after_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) break;
  }
  // Rounded up to whole 64-byte lines so that aligned_alloc accepts the size.
  const std::size_t rounded = (bytes + 63) / 64 * 64;
  if (rounded < bytes) throw MemoryFailure();
  void* p = std::aligned_alloc(64, rounded == 0 ? 64 : rounded);
  if (!p) throw MemoryFailure();
  std::memset(p, 0, rounded == 0 ? 64 : rounded);
  return p;
}

}  // namespace varnel
