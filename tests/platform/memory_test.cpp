// The allocation path: zero-filled, aligned blocks of every size, and, in sanitizer builds, the
// rounding slack after a block and the room before it poisoned so that an overrun is reported.

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace varnel::platform {
namespace {

struct Vec3Like {
  float x, y, z;
};

TEST(Memory, BlocksAreZeroAlignedAndPoisonedPastTheirBytes) {
  Memory memory;
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                                  std::size_t{1000}, std::size_t{5} << 20}) {
    Block<std::uint8_t> block = memory.Obtain<std::uint8_t>(bytes);
    ASSERT_TRUE(block.held()) << bytes;
    const std::uint8_t* p = block.data();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << bytes;
    EXPECT_TRUE(std::all_of(p, p + bytes, [](std::uint8_t b) { return b == 0; })) << bytes;
    std::fill_n(block.data(), bytes, std::uint8_t{0xA5});  // every byte asked for is writable
    if (!kPoisonsMemory) continue;
    if (bytes > 0) {
      EXPECT_FALSE(IsPoisoned(p)) << bytes;
      EXPECT_FALSE(IsPoisoned(p + bytes - 1)) << bytes;
    }
    const std::size_t line_end = bytes == 0 ? 64 : (bytes + 63) / 64 * 64;
    for (std::size_t i = bytes; i < line_end; ++i) ASSERT_TRUE(IsPoisoned(p + i)) << bytes << " + " << i;
    for (std::size_t i = 1; i <= 16; ++i) ASSERT_TRUE(IsPoisoned(p - i)) << bytes << " - " << i;
  }
}

TEST(Memory, FreedAndObtainedAgainIsZeroAndUsable) {
  Memory memory;
  for (int round = 0; round < 3; ++round) {
    Block<std::uint32_t> block = memory.ObtainElements<std::uint32_t>(999);
    EXPECT_TRUE(std::all_of(block.data(), block.data() + 999, [](std::uint32_t v) { return v == 0; })) << round;
    std::fill_n(block.data(), 999, 0xFFFFFFFFu);
  }
}

// The bytes held follow every obtain, hand-over and release, the peak keeps the most held at once,
// and a cap refuses an obtain that would pass it without changing what is held.
TEST(Memory, CountsHeldBytesAndKeepsToItsCap) {
  Memory memory;
  EXPECT_EQ(memory.held(), 0u);
  EXPECT_EQ(Memory::Charge(0), 144u);
  EXPECT_EQ(Memory::Charge(1), 144u);
  EXPECT_EQ(Memory::Charge(65), 208u);
  EXPECT_EQ(Memory::Charge(SIZE_MAX - 100), SIZE_MAX);
  Block<std::uint8_t> a = memory.Obtain<std::uint8_t>(1000);
  Block<Vec3Like> b = memory.ObtainElements<Vec3Like>(100, 40);
  const std::size_t both = Memory::Charge(1000) + Memory::Charge(1240);
  EXPECT_EQ(memory.held(), both);
  Block<std::uint8_t> moved = std::move(a);
  EXPECT_EQ(memory.held(), both) << "a hand-over keeps the block";
  moved = memory.Obtain<std::uint8_t>(10);  // the old block goes
  EXPECT_EQ(memory.held(), Memory::Charge(10) + Memory::Charge(1240));
  EXPECT_EQ(memory.peak(), both + Memory::Charge(10));
  b.reset();
  moved.reset();
  EXPECT_EQ(memory.held(), 0u);
  memory.ResetPeak();
  EXPECT_EQ(memory.peak(), 0u);

  memory.SetCap(Memory::Charge(4096) + Memory::Charge(100));
  Block<std::uint8_t> first = memory.Obtain<std::uint8_t>(4096);
  EXPECT_THROW(memory.Obtain<std::uint8_t>(4096), MemoryFailure);
  EXPECT_EQ(memory.held(), Memory::Charge(4096));
  Block<std::uint8_t> second = memory.Obtain<std::uint8_t>(100);  // exactly at the cap
  EXPECT_EQ(memory.held(), memory.cap());
  EXPECT_THROW(memory.Obtain<std::uint8_t>(0), MemoryFailure);
  second.reset();
  EXPECT_NO_THROW(memory.Obtain<std::uint8_t>(100));
}

// A room scope lowers the cap for its time and gives the old one back; it never raises it.
TEST(Memory, RoomScopeBoundsOneOperation) {
  Memory memory;
  Block<std::uint8_t> held = memory.Obtain<std::uint8_t>(1000);
  {
    RoomScope room(memory, Memory::Charge(500));
    EXPECT_THROW(memory.Obtain<std::uint8_t>(513), MemoryFailure);  // one line more
    Block<std::uint8_t> fits = memory.Obtain<std::uint8_t>(500);
    EXPECT_TRUE(fits.held());
  }
  EXPECT_EQ(memory.cap(), SIZE_MAX);
  memory.SetCap(Memory::Charge(1000) + Memory::Charge(10));
  {
    RoomScope room(memory, std::size_t{1} << 30);
    EXPECT_EQ(memory.cap(), Memory::Charge(1000) + Memory::Charge(10)) << "never raised";
    EXPECT_THROW(memory.Obtain<std::uint8_t>(100), MemoryFailure);
  }
}

// A block may outlive the Memory it came from: its release still finds its account.
TEST(Memory, BlockOutlivesItsMemory) {
  Block<std::uint32_t> kept;
  {
    Memory memory;
    kept = memory.ObtainElements<std::uint32_t>(1000);
    Block<std::uint32_t> other = memory.ObtainElements<std::uint32_t>(10);
  }
  kept[999] = 7;
  EXPECT_EQ(kept[999], 7u);
  kept.reset();
  EXPECT_FALSE(kept.held());
}

// The failure needs no memory of its own: raising and reading it work with none left.
static_assert(std::is_nothrow_default_constructible_v<MemoryFailure>);
static_assert(std::is_nothrow_copy_constructible_v<MemoryFailure>);
TEST(Memory, FailureSaysMemoryFail) {
  try {
    throw MemoryFailure();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Memory fail.");
  }
}

TEST(MemoryDeathTest, WriteIntoTheRoundingSlackIsReported) {
  if (!kPoisonsMemory) GTEST_SKIP() << "only sanitizer builds poison the slack";
  Memory memory;
  Block<std::uint8_t> block = memory.Obtain<std::uint8_t>(100);
  volatile std::uint8_t* past = block.data() + 100;  // inside the 128 bytes obtained
  EXPECT_DEATH(*past = 1, "AddressSanitizer");
}

}  // namespace
}  // namespace varnel::platform
