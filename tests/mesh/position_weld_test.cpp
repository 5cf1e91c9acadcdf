// The weld of exactly equal positions against a plain search, on corners drawn from a small grid
// (many repeats) and on a soup of distinct corners (the table grows), and its vertex limit.

#include "mesh/position_weld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>


namespace varnel::mesh {
namespace {

using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
Key BitsOf(const math::Vec3& p) {
  std::uint32_t b[3];
  std::memcpy(b, &p.x, sizeof b);
  return {b[0], b[1], b[2]};
}

TEST(WeldEqualPositions, MatchesAPlainSearchOnRepeatsAndOnASoup) {
  const struct {
    const char* name;
    int grid;  // coordinates drawn from 0..grid-1 (0: every corner distinct)
    std::size_t corners;
  } cases[] = {{"a small grid, many repeats", 4, 3000}, {"every corner distinct", 0, 9000}, {"one corner", 1, 1}};
  for (const auto& c : cases) {
    std::vector<math::Vec3> corners(c.corners);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      seed = seed * 1103515245u + 12345u;
      corners[i] = c.grid ? math::Vec3{float(seed % c.grid), float((seed >> 8) % c.grid), float((seed >> 16) % c.grid)}
                          : math::Vec3{float(i), float(i % 7), -float(i)};
    }
    // The reference: numbers in order of first appearance.
    std::map<Key, std::uint32_t> seen;
    std::vector<std::uint32_t> expected;
    std::vector<math::Vec3> distinct;
    for (const math::Vec3& p : corners) {
      const auto [it, inserted] = seen.emplace(BitsOf(p), static_cast<std::uint32_t>(distinct.size()));
      if (inserted) distinct.push_back(p);
      expected.push_back(it->second);
    }
    platform::Memory memory;
    std::vector<std::uint32_t> indices(corners.size());
    const std::optional<std::uint32_t> k = WeldEqualPositions(corners, indices, 0x7FFFFFFF, memory);
    ASSERT_TRUE(k) << c.name;
    ASSERT_EQ(*k, distinct.size()) << c.name;
    EXPECT_EQ(indices, expected) << c.name;
    EXPECT_EQ(std::vector<math::Vec3>(corners.begin(), corners.begin() + *k), distinct) << c.name;
  }
}

TEST(WeldEqualPositions, MoreDistinctPositionsThanTheLimitGiveNothing) {
  std::vector<math::Vec3> corners = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  std::vector<std::uint32_t> indices(corners.size());
  platform::Memory memory;
  EXPECT_EQ(WeldEqualPositions(corners, indices, 3, memory), std::optional<std::uint32_t>(3));
  std::vector<math::Vec3> more = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  EXPECT_EQ(WeldEqualPositions(more, indices, 2, memory), std::nullopt);
}

}  // namespace
}  // namespace varnel::mesh
