// The one allocation path. Every block the system obtains comes from Memory::Obtain, zero-filled;
// a block that cannot be obtained raises MemoryFailure, which the application turns into the
// "Memory fail." exit. Memory counts the bytes its blocks hold, and may be given a cap on them
// (the program's memory budget). Tests can make an allocation fail on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <exception>
#include <utility>

namespace varnel::platform {

// Raised when a block cannot be obtained. It holds nothing and obtains nothing, so that raising it
// and reporting it still work when no memory at all is left.
struct MemoryFailure : std::exception {
  const char* what() const noexcept override { return "Memory fail."; }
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
// What a Memory and every block it handed out share: the bytes held and the most held at once.
// It lives until the Memory and the last of its blocks are gone, so that a block may outlive the
// Memory it came from.
struct MemoryAccount {
  std::atomic<std::size_t> held{0};
  std::atomic<std::size_t> peak{0};
  std::atomic<std::size_t> users{1};  // the Memory and its live blocks
};
// Gives a block back to the system and takes its bytes off its account. `bytes` is what was
// asked for it.
void ReleaseBlock(void* data, std::size_t bytes) noexcept;
}  // namespace detail

// An owned, zero-filled block of elements of T (trivially copyable), with its capacity in bytes.
// Empty until obtained; moving hands the block over.
template <class T>
class Block {
 public:
  Block() = default;
  Block(Block&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
  Block& operator=(Block&& other) noexcept {
    if (this != &other) {
      T* data = std::exchange(other.data_, nullptr);
      const std::size_t bytes = std::exchange(other.bytes_, 0);
      reset();
      data_ = data;
      bytes_ = bytes;
    }
    return *this;
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() { reset(); }

  bool held() const { return data_ != nullptr; }
  explicit operator bool() const { return held(); }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  std::size_t bytes() const { return bytes_; }
  // The number of whole elements that fit.
  std::size_t capacity() const { return bytes_ / sizeof(T); }
  // Held, with room for at least `count` elements (an array obtained for a smaller object, or
  // released, does not count).
  bool holds(std::size_t count) const { return held() && capacity() >= count; }
  void reset() {
    if (data_) detail::ReleaseBlock(data_, bytes_);
    data_ = nullptr;
    bytes_ = 0;
  }

 private:
  friend class Memory;
  Block(T* data, std::size_t bytes) : data_(data), bytes_(bytes) {}

  T* data_ = nullptr;
  std::size_t bytes_ = 0;
};

class Memory {
 public:
  Memory();
  ~Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  // A zero-filled block of at least `bytes` bytes (64-byte aligned; a request of 0 gives a
  // minimal block). Raises MemoryFailure when the block cannot be obtained, or when the blocks
  // held would pass the cap. The bytes past `bytes` up to the next 64-byte line are poisoned in
  // sanitizer builds.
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

  // What a block of `bytes` takes from the system: whole 64-byte lines and 80 bytes more (the
  // alignment and the bookkeeping); SIZE_MAX when that cannot be counted.
  static std::size_t Charge(std::size_t bytes);
  // The bytes the blocks obtained here and not yet released take (their charges).
  std::size_t held() const { return account_->held.load(std::memory_order_relaxed); }
  // The most they took at once since the Memory was made or the last ResetPeak.
  std::size_t peak() const { return account_->peak.load(std::memory_order_relaxed); }
  void ResetPeak() { account_->peak.store(held(), std::memory_order_relaxed); }
  // The most the blocks held at once may take; an obtain past it fails as a refused allocation
  // does. SIZE_MAX (the default): no cap.
  void SetCap(std::size_t bytes) { cap_.store(bytes, std::memory_order_relaxed); }
  std::size_t cap() const { return cap_.load(std::memory_order_relaxed); }

  // Test hook: after `successes` more successful obtains, every further obtain fails.
  // A negative value (the default) never fails.
  void FailAfter(std::int64_t successes) { fail_after_.store(successes, std::memory_order_relaxed); }
  // Largest single block this Memory hands out; larger requests fail like a refused allocation.
  void SetLimit(std::size_t bytes) { limit_.store(bytes, std::memory_order_relaxed); }

 private:
  detail::MemoryAccount* account_;
  // Atomic, so that a test's failure injection stays exact whichever thread obtains a block
  // (today the main thread: a command's or a frame's workers get their scratch from the caller,
  // obtained before the fan-out).
  std::atomic<std::int64_t> fail_after_{-1};
  std::atomic<std::size_t> limit_{SIZE_MAX};
  std::atomic<std::size_t> cap_{SIZE_MAX};
};

// For the time of one operation, obtains that would hold more than `room` bytes beyond what is
// held now fail as refused allocations do (the cap is lowered, never raised); the cap before comes
// back at the end. For operations that build aside and give up cleanly on MemoryFailure (the
// loads), so that they stay within the budget however large their file says the object is.
class RoomScope {
 public:
  RoomScope(Memory& memory, std::size_t room) : memory_(memory), cap_(memory.cap()) {
    const std::size_t held = memory.held();
    const std::size_t limit = room > SIZE_MAX - held ? SIZE_MAX : held + room;
    if (limit < cap_) memory.SetCap(limit);
  }
  ~RoomScope() { memory_.SetCap(cap_); }
  RoomScope(const RoomScope&) = delete;
  RoomScope& operator=(const RoomScope&) = delete;

 private:
  Memory& memory_;
  std::size_t cap_;
};

}  // namespace varnel::platform
