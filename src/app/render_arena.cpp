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

void ReserveRenderArena(RenderArena& arena, Memory& memory, std::size_t n) {
  // Planes after the first start at odd offsets (N / 4 + N + 32768 ...); the 32-bit planes are
  // kept 4-byte aligned by rounding the byte planes' sizes up, which only adds spare room.
  const PlaneSizes s = SizesFor(n);
  auto round4 = [](std::size_t v) { return (v + 3) / 4 * 4; };
  const std::size_t total = round4(s.handle_map) + round4(s.layer_counts) + s.color + s.aux + s.depth +
                            s.spare + s.pick + s.shadow;
  Block<std::uint8_t> block = memory.Obtain<std::uint8_t>(total);
  std::uint8_t* p = block.data();
  arena.handle_map = p;
  arena.handle_map_bytes = s.handle_map;
  p += round4(s.handle_map);
  arena.layer_counts = p;
  arena.layer_counts_bytes = s.layer_counts;
  p += round4(s.layer_counts);
  arena.color_buffer = reinterpret_cast<std::uint32_t*>(p);
  arena.color_buffer_bytes = s.color;
  p += s.color;
  arena.aux_buffer = reinterpret_cast<std::uint32_t*>(p);
  arena.aux_buffer_bytes = s.aux;
  p += s.aux;
  arena.depth_buffer = reinterpret_cast<std::uint32_t*>(p);
  arena.depth_buffer_bytes = s.depth;
  p += s.depth + s.spare;
  arena.pick_buffer = reinterpret_cast<std::uint32_t*>(p);
  arena.pick_buffer_bytes = s.pick;
  p += s.pick;
  arena.shadow_mask = p;
  arena.shadow_mask_bytes = s.shadow;
  arena.block = std::move(block);
  arena.pixels = n;
}

}  // namespace varnel::app
