// The RenderArena's plane sizes and order.

#include "app/render_arena.h"

namespace varnel::app {

namespace {

struct PlaneSizes {
  std::size_t handle_map, layer_counts, color, aux, depth, spare, pick, shadow;
};

PlaneSizes SizesFor(std::size_t n) {
  return {n / 4, n + 32768, 4 * n + 131072, 4 * n + 131072, 16 * n + 524288, 4000, 8 * n + 262144,
          2 * n + 65536};
}

}  // namespace

std::size_t RenderArenaBytes(std::size_t n) {
  const PlaneSizes s = SizesFor(n);
  return s.handle_map + s.layer_counts + s.color + s.aux + s.depth + s.spare + s.pick + s.shadow;
}

void ReserveRenderArena(RenderArena& arena, platform::Memory& memory, std::size_t n) {
  // Planes after the first start at odd offsets (N / 4 + N + 32768 ...); the 32-bit planes are
  // kept 4-byte aligned by rounding the byte planes' sizes up, which only adds spare room.
  // Sanitizer builds put a guard line after every plane and start the planes on the sanitizer's
  // 8-byte grain; the guards, the rounding and the spare room are poisoned, so that a write past
  // one plane is reported instead of landing in the next.
  const PlaneSizes s = SizesFor(n);
  constexpr std::size_t grain = platform::kPoisonsMemory ? 8 : 4;
  constexpr std::size_t guard = platform::kPoisonsMemory ? 64 : 0;
  auto room = [](std::size_t bytes) { return (bytes + grain - 1) / grain * grain + guard; };
  const std::size_t total = room(s.handle_map) + room(s.layer_counts) + room(s.color) + room(s.aux) +
                            room(s.depth + s.spare) + room(s.pick) + room(s.shadow);
  platform::Block<std::uint8_t> block = memory.Obtain<std::uint8_t>(total);
  std::uint8_t* p = block.data();
  // Places a plane of `bytes` at p and moves p past it and the room that follows it.
  auto place = [&](std::size_t bytes, std::size_t spare = 0) {
    std::uint8_t* plane = p;
    const std::size_t taken = room(bytes + spare);
    platform::PoisonBytes(plane + bytes, taken - bytes);
    p += taken;
    return plane;
  };
  arena.handle_map = place(s.handle_map);
  arena.handle_map_bytes = s.handle_map;
  arena.layer_counts = place(s.layer_counts);
  arena.layer_counts_bytes = s.layer_counts;
  arena.color_buffer = reinterpret_cast<std::uint32_t*>(place(s.color));
  arena.color_buffer_bytes = s.color;
  arena.aux_buffer = reinterpret_cast<std::uint32_t*>(place(s.aux));
  arena.aux_buffer_bytes = s.aux;
  arena.depth_buffer = reinterpret_cast<std::uint32_t*>(place(s.depth, s.spare));
  arena.depth_buffer_bytes = s.depth;
  arena.pick_buffer = reinterpret_cast<std::uint32_t*>(place(s.pick));
  arena.pick_buffer_bytes = s.pick;
  arena.shadow_mask = place(s.shadow);
  arena.shadow_mask_bytes = s.shadow;
  arena.block = std::move(block);
  arena.pixels = n;
  arena.pick_clear_width = arena.pick_clear_height = 0;  // zero-filled: not yet "nothing picked"
}

void TouchFramePlanes(const RenderArena& arena) {
  constexpr std::size_t kPage = 4096;
  auto touch = [](void* plane, std::size_t bytes) {
    // Volatile stores, which the compiler may not drop; a store alone (no load first) maps a
    // page once instead of mapping the shared zero page and then copying it.
    volatile std::uint8_t* p = static_cast<std::uint8_t*>(plane);
    for (std::size_t i = 0; i < bytes; i += kPage) p[i] = 0;
  };
  const std::size_t n = arena.pixels;
  touch(arena.color_buffer, 4 * n);
  touch(arena.pick_buffer, 4 * n);
  touch(arena.depth_buffer, 4 * n);
}

}  // namespace varnel::app
