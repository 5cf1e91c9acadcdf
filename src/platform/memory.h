// The one allocation path. Every block the system obtains comes from Memory::Obtain, zero-filled;
// a block that cannot be obtained raises MemoryFailure, which the application turns into the
// "Memory fail." exit. Tests can make an allocation fail on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

namespace varnel {

struct MemoryFailure : std::runtime_error {
  MemoryFailure() : std::runtime_error("Memory fail.") {}
};

// Manual poisoning for AddressSanitizer builds: bytes inside an obtained block that nothing may
// touch (the slack rounding adds, the gaps between planes), so that an overrun into them is
// reported like one past the block. In other builds both calls do nothing and
// kPoisonsMemory is false.
#if defined(__SANITIZE_ADDRESS__)
#define VARNEL_POISONS_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNEL_POISONS_MEMORY 1
#endif
#endif
#ifdef VARNEL_POISONS_MEMORY
inline constexpr bool kPoisonsMemory = true;
#else
inline constexpr bool kPoisonsMemory = false;
#endif
void PoisonBytes(const void* begin, std::size_t bytes);
void UnpoisonBytes(const void* begin, std::size_t bytes);
// True when the byte is poisoned (always false in other builds), for tests.
bool IsPoisoned(const void* byte);

namespace detail {
struct FreeBlock {
  void operator()(void* p) const noexcept;
};
}  // namespace detail

// An owned, zero-filled block of elements of T (trivially copyable), with its capacity in bytes.
// Empty until obtained; moving hands the block over.
template <class T>
class Block {
 public:
  Block() = default;
  Block(T* data, std::size_t bytes) : data_(data), bytes_(bytes) {}

  bool held() const { return data_ != nullptr; }
  explicit operator bool() const { return held(); }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T& operator[](std::size_t i) { return data_.get()[i]; }
  const T& operator[](std::size_t i) const { return data_.get()[i]; }
  std::size_t bytes() const { return bytes_; }
  // The number of whole elements that fit.
  std::size_t capacity() const { return bytes_ / sizeof(T); }
  // Held, with room for at least `count` elements (an array obtained for a smaller object, or
  // released, does not count).
  bool holds(std::size_t count) const { return held() && capacity() >= count; }
  void reset() {
    data_.reset();
    bytes_ = 0;
  }

 private:
  std::unique_ptr<T, detail::FreeBlock> data_;
  std::size_t bytes_ = 0;
};

class Memory {
 public:
  // A zero-filled block of at least `bytes` bytes (64-byte aligned; a request of 0 gives a
  // minimal block). Raises MemoryFailure when the block cannot be obtained. The bytes past
  // `bytes` up to the next 64-byte line are poisoned in sanitizer builds.
  void* Obtain(std::size_t bytes);

  template <class T>
  Block<T> Obtain(std::size_t bytes) {
    return Block<T>(static_cast<T*>(Obtain(bytes)), bytes);
  }
  // A block for count elements, with extra_bytes of spare room after them.
  template <class T>
  Block<T> ObtainElements(std::size_t count, std::size_t extra_bytes = 0) {
    if (count > (SIZE_MAX - extra_bytes) / sizeof(T)) throw MemoryFailure();
    return Obtain<T>(count * sizeof(T) + extra_bytes);
  }

  // Test hook: after `successes` more successful obtains, every further obtain fails.
  // A negative value (the default) never fails.
  void FailAfter(std::int64_t successes) { fail_after_.store(successes, std::memory_order_relaxed); }
  // Largest single block this Memory hands out; larger requests fail like a refused allocation.
  void SetLimit(std::size_t bytes) { limit_.store(bytes, std::memory_order_relaxed); }

 private:
  // Atomic, so that a test's failure injection stays exact when blocks are obtained from more
  // than one thread (a command's workers obtain their own scratch).
  std::atomic<std::int64_t> fail_after_{-1};
  std::atomic<std::size_t> limit_{SIZE_MAX};
};

}  // namespace varnel
