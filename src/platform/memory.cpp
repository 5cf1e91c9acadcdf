// The one allocation path.
//
// Blocks come from calloc, which hands over fresh pages from the system as they are (already
// zero) instead of writing every byte once more: a start-up that obtains some hundred megabytes
// of planes then costs page mappings, not a pass over all of them. calloc only promises 16-byte
// alignment, so a block is over-obtained by one line and its start moved up to the next 64-byte
// boundary; the pointer calloc returned is kept in the word just below that start.

#include "platform/memory.h"

#include <sanitizer/asan_interface.h>

#include <cstdlib>

namespace varnel {

namespace {

constexpr std::size_t kAlignment = 64;
constexpr std::size_t kOriginBytes = sizeof(void*);

void** OriginSlot(void* start) { return static_cast<void**>(start) - 1; }

}  // namespace

void PoisonBytes(const void* begin, std::size_t bytes) {
  ASAN_POISON_MEMORY_REGION(begin, bytes);
  (void)begin;
  (void)bytes;
}

void UnpoisonBytes(const void* begin, std::size_t bytes) {
  ASAN_UNPOISON_MEMORY_REGION(begin, bytes);
  (void)begin;
  (void)bytes;
}

bool IsPoisoned(const void* byte) {
#ifdef VARNEL_POISONS_MEMORY
  return __asan_address_is_poisoned(byte) != 0;
#else
  (void)byte;
  return false;
#endif
}

void detail::FreeBlock::operator()(void* p) const noexcept {
  if (!p) return;
  void** slot = OriginSlot(p);
  UnpoisonBytes(slot, kOriginBytes);
  std::free(*slot);
}

void* Memory::Obtain(std::size_t bytes) {
  if (bytes > limit_.load(std::memory_order_relaxed)) throw MemoryFailure();
  // Take one success off the count, or fail when none is left; a negative count never fails.
  std::int64_t left = fail_after_.load(std::memory_order_relaxed);
  while (left >= 0) {
    if (left == 0) throw MemoryFailure();
    if (fail_after_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) break;
  }
  // Whole 64-byte lines, and one line more for the move to the boundary and the origin word.
  const std::size_t rounded = bytes == 0 ? kAlignment : (bytes + kAlignment - 1) / kAlignment * kAlignment;
  if (rounded < bytes || rounded > SIZE_MAX - kAlignment) throw MemoryFailure();
  void* origin = std::calloc(1, rounded + kAlignment);
  if (!origin) throw MemoryFailure();
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(origin);
  const std::uintptr_t start = (at + kOriginBytes + kAlignment - 1) / kAlignment * kAlignment;
  auto* p = reinterpret_cast<std::uint8_t*>(start);
  *OriginSlot(p) = origin;
  // Nothing may touch the room before the start (the origin word included) nor past the bytes
  // asked for.
  PoisonBytes(origin, start - at);
  PoisonBytes(p + bytes, rounded + kAlignment - (start - at) - bytes);
  return p;
}

}  // namespace varnel
