// The RenderArena in sanitizer builds: every plane usable to its last byte, and every byte
// between one plane and the next (guards, rounding, the spare room) poisoned, so that a write past
// a plane is reported instead of landing in the next plane.

#include "app/render_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace varnel::app {
namespace {

struct Plane {
  const char* name;
  const std::uint8_t* begin;
  std::size_t bytes;
};

std::vector<Plane> PlanesOf(const RenderArena& a) {
  auto bytes = [](const void* p) { return static_cast<const std::uint8_t*>(p); };
  return {{"handle map", a.handle_map, a.handle_map_bytes},       {"layer counts", a.layer_counts, a.layer_counts_bytes},
          {"colour", bytes(a.color_buffer), a.color_buffer_bytes}, {"aux", bytes(a.aux_buffer), a.aux_buffer_bytes},
          {"depth", bytes(a.depth_buffer), a.depth_buffer_bytes},  {"pick", bytes(a.pick_buffer), a.pick_buffer_bytes},
          {"shadow mask", a.shadow_mask, a.shadow_mask_bytes}};
}

TEST(RenderArena, GapsBetweenPlanesArePoisonedInSanitizerBuilds) {
  if (!platform::kPoisonsMemory) GTEST_SKIP() << "only sanitizer builds poison memory: there is nothing to look at";
  platform::Memory memory;
  RenderArena arena;
  // An odd pixel count, so that the byte planes end off the 4-byte grid and get rounding room.
  ReserveRenderArena(arena, memory, 41u * 37u);
  const std::vector<Plane> planes = PlanesOf(arena);
  for (std::size_t i = 0; i < planes.size(); ++i) {
    const Plane& p = planes[i];
    EXPECT_FALSE(platform::IsPoisoned(p.begin)) << p.name;
    EXPECT_FALSE(platform::IsPoisoned(p.begin + p.bytes - 1)) << p.name;
    const std::uint8_t* next = i + 1 < planes.size() ? planes[i + 1].begin : p.begin + p.bytes + 1;
    ASSERT_LT(p.begin + p.bytes, next) << p.name << ": no gap after the plane";
    for (const std::uint8_t* b = p.begin + p.bytes; b < next; ++b)
      ASSERT_TRUE(platform::IsPoisoned(b)) << p.name << " + " << (b - p.begin);
  }
}

TEST(RenderArenaDeathTest, WritePastThePictureIsReported) {
  if (!platform::kPoisonsMemory) GTEST_SKIP() << "only sanitizer builds poison the gaps";
  platform::Memory memory;
  RenderArena arena;
  ReserveRenderArena(arena, memory, 64u * 64u);
  // One pixel past the colour plane's slack: before the guards, this was the aux plane's first.
  volatile std::uint32_t* past = arena.color_buffer + arena.color_buffer_bytes / 4;
  EXPECT_DEATH(*past = 1, "AddressSanitizer");
  volatile std::uint8_t* spare = reinterpret_cast<std::uint8_t*>(arena.depth_buffer) + arena.depth_buffer_bytes + 100;
  EXPECT_DEATH(*spare = 1, "AddressSanitizer");
}

}  // namespace
}  // namespace varnel::app
