// The allocation path: zero-filled, aligned blocks of every size, and, in sanitizer builds, the
// rounding slack after a block and the room before it poisoned so that an overrun is reported.

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace varnel {
namespace {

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

TEST(MemoryDeathTest, WriteIntoTheRoundingSlackIsReported) {
  if (!kPoisonsMemory) GTEST_SKIP() << "only sanitizer builds poison the slack";
  Memory memory;
  Block<std::uint8_t> block = memory.Obtain<std::uint8_t>(100);
  volatile std::uint8_t* past = block.data() + 100;  // inside the 128 bytes obtained
  EXPECT_DEATH(*past = 1, "AddressSanitizer");
}

}  // namespace
}  // namespace varnel
