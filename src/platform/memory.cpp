// The one allocation path.
//
// Blocks come from calloc, which hands over fresh pages from the system as they are (already
// zero) instead of writing every byte once more: a start-up that obtains some hundred megabytes
// of planes then costs page mappings, not a pass over all of them. calloc only promises 16-byte
// alignment, so a block is over-obtained by one line and its start moved up to the next 64-byte
// boundary (one line and the two words more, for any 8-byte aligned origin); the two words just
// below that start keep the pointer calloc returned and the account
// the block's bytes are counted on.

#include "platform/memory.h"

#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <new>

namespace varnel::platform {

namespace {

constexpr std::size_t kAlignment = 64;
constexpr std::size_t kHeaderBytes = 2 * sizeof(void*);  // the origin and the account

// The two header words below a block's start.
void** OriginSlot(void* start) { return static_cast<void**>(start) - 2; }
detail::MemoryAccount** AccountSlot(void* start) { return reinterpret_cast<detail::MemoryAccount**>(start) - 1; }

// One user fewer; the last one gives the account back.
void Leave(detail::MemoryAccount* account) {
  if (account->users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    account->~MemoryAccount();
    std::free(account);
  }
}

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

Memory::Memory() {
  // The account comes from calloc as the blocks do, beside the allocation path's own count.
  void* room = std::calloc(1, sizeof(detail::MemoryAccount));
  if (!room) throw MemoryFailure();
  account_ = new (room) detail::MemoryAccount();
}

Memory::~Memory() { Leave(account_); }

std::size_t Memory::Charge(std::size_t bytes) {
  // Whole 64-byte lines, and room for the move to the boundary after the header words.
  if (bytes > SIZE_MAX - 3 * kAlignment) return SIZE_MAX;
  const std::size_t rounded = bytes == 0 ? kAlignment : (bytes + kAlignment - 1) / kAlignment * kAlignment;
  return rounded + kAlignment + kHeaderBytes;
}

void detail::ReleaseBlock(void* p, std::size_t bytes) noexcept {
  void** origin = OriginSlot(p);
  UnpoisonBytes(origin, kHeaderBytes);
  detail::MemoryAccount* account = *AccountSlot(p);
  std::free(*origin);
  account->held.fetch_sub(Memory::Charge(bytes), std::memory_order_relaxed);
  Leave(account);
}

void* Memory::Obtain(std::size_t bytes) {
  if (bytes > limit_.load(std::memory_order_relaxed)) throw MemoryFailure();
  const std::size_t charge = Charge(bytes);
  if (charge == SIZE_MAX) throw MemoryFailure();
  const std::size_t cap = cap_.load(std::memory_order_relaxed);
  if (charge > cap || held() > cap - charge) throw MemoryFailure();
  // Take one success off the count, or fail when none is left; a negative count never fails.
  std::int64_t left = fail_after_.load(std::memory_order_relaxed);
  while (left >= 0) {
    if (left == 0) throw MemoryFailure();
    if (fail_after_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) break;
  }
  void* origin = std::calloc(1, charge);
  if (!origin) throw MemoryFailure();
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(origin);
  const std::uintptr_t start = (at + kHeaderBytes + kAlignment - 1) / kAlignment * kAlignment;
  auto* p = reinterpret_cast<std::uint8_t*>(start);
  *OriginSlot(p) = origin;
  *AccountSlot(p) = account_;
  account_->users.fetch_add(1, std::memory_order_relaxed);
  const std::size_t now = account_->held.fetch_add(charge, std::memory_order_relaxed) + charge;
  std::size_t peak = account_->peak.load(std::memory_order_relaxed);
  while (now > peak && !account_->peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  // Nothing may touch the room before the start (the header words included) nor past the bytes
  // asked for.
  PoisonBytes(origin, start - at);
  PoisonBytes(p + bytes, charge - (start - at) - bytes);
  return p;
}

}  // namespace varnel::platform
