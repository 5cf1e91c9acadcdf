// An open-addressing hash table of the distinct positions seen so far. A slot holds the vertex
// number plus one (0: empty) and 32 bits of the position's hash, so that a probe touches the
// positions only for a likely match; the slots of corners a little ahead are prefetched, which
// hides most of the table's cache misses on large files.

#include "mesh/position_weld.h"

#include <cstring>

namespace varnel::mesh {

namespace {

constexpr std::size_t kPrefetchAhead = 16;
constexpr std::size_t kSmallestTable = 1024;

std::uint64_t HashOf(const math::Vec3& p) {
  std::uint32_t bits[3];
  std::memcpy(bits, &p.x, sizeof bits);
  std::uint64_t h = ((std::uint64_t{bits[0]} << 32) | bits[1]) * 0x9E3779B97F4A7C15ull;
  h ^= std::uint64_t{bits[2]} * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0x165667B19E3779F9ull;
  h ^= h >> 32;
  return h;
}

bool SameBits(const math::Vec3& a, const math::Vec3& b) { return std::memcmp(&a.x, &b.x, 3 * sizeof(float)) == 0; }

struct Table {
  platform::Block<std::uint64_t> slots;
  std::size_t mask = 0;

  void Make(std::size_t capacity, platform::Memory& memory) {
    slots = memory.ObtainElements<std::uint64_t>(capacity);
    mask = capacity - 1;
  }
  // The slot index where the hash lands.
  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> 32) & mask; }
  static std::uint64_t SlotOf(std::uint32_t vertex, std::uint64_t hash) {
    return (hash << 32) | (std::uint64_t{vertex} + 1);
  }
};

}  // namespace

std::optional<std::uint32_t> WeldEqualPositions(std::span<math::Vec3> corners, std::span<std::uint32_t> indices,
                                                std::uint32_t max_vertices, platform::Memory& memory) {
  const std::size_t n = corners.size();
  // A closed mesh has about one vertex per six corners; a third keeps such a table at most half
  // full without growing, and a soup of unshared triangles grows it twice.
  std::size_t capacity = kSmallestTable;
  while (capacity < n / 3) capacity *= 2;
  Table table;
  table.Make(capacity, memory);
  std::uint32_t count = 0;

  for (std::size_t i = 0; i < n; ++i) {
    if (i + kPrefetchAhead < n) __builtin_prefetch(&table.slots[table.Home(HashOf(corners[i + kPrefetchAhead]))]);
    const math::Vec3 p = corners[i];
    const std::uint64_t hash = HashOf(p);
    const std::uint32_t tag = static_cast<std::uint32_t>(hash);
    std::size_t s = table.Home(hash);
    for (;;) {
      const std::uint64_t slot = table.slots[s];
      if (slot == 0) break;
      const std::uint32_t vertex = static_cast<std::uint32_t>(slot) - 1;
      if (static_cast<std::uint32_t>(slot >> 32) == tag && SameBits(corners[vertex], p)) break;
      s = (s + 1) & table.mask;
    }
    if (table.slots[s] != 0) {
      indices[i] = static_cast<std::uint32_t>(table.slots[s]) - 1;
      continue;
    }
    if (count >= max_vertices) return std::nullopt;
    // A new position: it moves down to its number (count <= i, so no unread corner is lost).
    corners[count] = p;
    table.slots[s] = Table::SlotOf(count, hash);
    indices[i] = count++;
    if (2 * std::size_t{count} > capacity) {
      capacity *= 2;
      table.Make(capacity, memory);
      for (std::uint32_t v = 0; v < count; ++v) {
        const std::uint64_t h = HashOf(corners[v]);
        std::size_t t = table.Home(h);
        while (table.slots[t] != 0) t = (t + 1) & table.mask;
        table.slots[t] = Table::SlotOf(v, h);
      }
    }
  }
  return count;
}

}  // namespace varnel::mesh
