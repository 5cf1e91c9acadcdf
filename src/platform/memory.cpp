// The one allocation path.

#include "platform/memory.h"

#include <cstdlib>

namespace varnel {

void detail::FreeBlock::operator()(void* p) const noexcept { std::free(p); }

void* Memory::Obtain(std::size_t bytes) {
  if (fail_after_ == 0 || bytes > limit_) throw MemoryFailure();
  if (fail_after_ > 0) --fail_after_;
  // Rounded up to whole 64-byte lines so that aligned_alloc accepts the size.
  const std::size_t rounded = (bytes + 63) / 64 * 64;
  if (rounded < bytes) throw MemoryFailure();
  void* p = std::aligned_alloc(64, rounded == 0 ? 64 : rounded);
  if (!p) throw MemoryFailure();
  std::memset(p, 0, rounded == 0 ? 64 : rounded);
  return p;
}

}  // namespace varnel
