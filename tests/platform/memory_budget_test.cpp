// The memory budget: sizes as written on the command line, the cgroup limits of a process found
// in a cgroup tree, and the free bytes as the least of what every limit leaves.

#include "platform/memory_budget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_program.h"

namespace varnel::platform {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

TEST(MemoryBudget, ParsesSizes) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"4G", 4 * kGiB},          {"4g", 4 * kGiB},        {"512M", 512 * kMiB},   {"64K", 64 * 1024},
      {"1048576", 1048576},      {"1.5G", 3 * kGiB / 2},  {"2GiB", 2 * kGiB},     {"100MB", 100 * kMiB},
      {"1T", kGiB * 1024},       {"0.5k", 512},           {"0", std::nullopt},    {"", std::nullopt},
      {"G", std::nullopt},       {"4X", std::nullopt},    {"-1", std::nullopt},   {"1.2.3", std::nullopt},
      {".5G", std::nullopt},     {"5.G", std::nullopt},   {"4 G", std::nullopt},  {"4iB", std::nullopt},
      {"9000000000G", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(ParseMemorySize(text), bytes) << text;
}

TEST(MemoryBudget, WritesSizes) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {100, "100 bytes"}, {1536, "1.5 KB"}, {96 * 1024, "96 KB"}, {412 * kMiB, "412 MB"},
      {3 * kGiB / 2, "1.5 GB"}, {31 * kGiB + 100, "31 GB"}, {9 * kGiB, "9 GB"}, {2048 * kGiB, "2 TB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ByteSizeText(bytes), text) << bytes;
}

void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// A made-up /sys/fs/cgroup: v2 with a limit on a parent only, v1's memory controller with one on
// the process's own cgroup, and "no limit" values that must not count.
TEST(MemoryBudget, FindsTheLimitedCgroups) {
  const std::string root = test::MakeTempDirectory("cgroup_tree");
  Write(root + "/cgroup.controllers", "cpu memory\n");
  Write(root + "/job/memory.max", "1073741824\n");
  Write(root + "/job/step/memory.max", "max\n");
  Write(root + "/memory/batch/memory.limit_in_bytes", "536870912\n");
  Write(root + "/memory/memory.limit_in_bytes", "9223372036854771712\n");
  const auto limited = LimitedCgroups("12:cpu,cpuacct:/x\n4:memory:/batch\n0::/job/step\n", root);
  ASSERT_EQ(limited.size(), 2u);
  EXPECT_EQ(limited[0].directory, root + "/memory/batch");
  EXPECT_FALSE(limited[0].v2);
  EXPECT_EQ(limited[0].limit, 512 * kMiB);
  EXPECT_EQ(limited[1].directory, root + "/job");
  EXPECT_TRUE(limited[1].v2);
  EXPECT_EQ(limited[1].limit, kGiB);
  // v1 beside other controllers on one line; a path the mount does not show is read at the mount
  // (a container's own cgroup mounted as the root).
  Write(root + "/memory/memory.limit_in_bytes", "268435456\n");
  const auto hidden = LimitedCgroups("4:cpu,memory:/not/here\n", root);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].directory, root + "/memory");
  EXPECT_EQ(hidden[0].limit, 256 * kMiB);
  EXPECT_TRUE(LimitedCgroups("", root).empty());
  EXPECT_TRUE(LimitedCgroups("garbage\n0:x\n", root).empty());
}

// The budget of the system is the least limit less the margin, and what is free is the least of
// what the total and each limit leave now.
TEST(MemoryBudget, FreeIsTheLeastThatAnyLimitLeaves) {
  MemoryLimits limits;
  limits.physical = 16 * kGiB;
  limits.address_space = 6 * kGiB;
  limits.cgroups = {{"/a", true, 8 * kGiB}};
  const MemoryBudget budget = MemoryBudget::OfSystem(limits);
  EXPECT_FALSE(budget.is_explicit());
  EXPECT_EQ(MemoryBudget::Margin(6 * kGiB), 6 * kGiB / 16);
  EXPECT_EQ(MemoryBudget::Margin(512 * kMiB), 64 * kMiB);
  EXPECT_EQ(MemoryBudget::Margin(64 * kGiB), kGiB);
  EXPECT_EQ(budget.total(), 6 * kGiB - 6 * kGiB / 16);
  const std::uint64_t margin = 6 * kGiB / 16;
  const struct {
    const char* name;
    std::uint64_t held;
    MemoryUse use;
    std::uint64_t free;
  } kCases[] = {
      {"nothing read: the total less what is held", kGiB, {}, budget.total() - kGiB},
      {"the machine's memory", 0, {10 * kGiB, std::nullopt, {}}, budget.total()},
      {"little left on the machine", 0, {kGiB, std::nullopt, {}}, kGiB - margin},
      {"the address space", 0, {std::nullopt, 5 * kGiB, {}}, kGiB - margin},
      {"the cgroup", 0, {std::nullopt, std::nullopt, {7 * kGiB + margin / 2}}, kGiB - margin - margin / 2},
      {"all at once", 2 * kGiB, {3 * kGiB, 4 * kGiB, {6 * kGiB}}, 2 * kGiB - margin},
      {"none left", 0, {std::nullopt, 6 * kGiB, {}}, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(budget.FreeWith(c.held, c.use), c.free) << c.name;

  // An explicit budget is the blocks' own: the system's use does not count.
  const MemoryBudget fixed = MemoryBudget::Explicit(64 * kMiB);
  EXPECT_TRUE(fixed.is_explicit());
  EXPECT_EQ(fixed.total(), 64 * kMiB);
  EXPECT_EQ(fixed.FreeWith(10 * kMiB, {kMiB, kGiB, {}}), 54 * kMiB);
  EXPECT_EQ(fixed.FreeWith(65 * kMiB, {}), 0u);
  // Without any limit known, nothing is refused.
  EXPECT_EQ(MemoryBudget::OfSystem(MemoryLimits{}).total(), UINT64_MAX);
}

// This machine's own limits and use can be read, and the budget lies below the memory.
TEST(MemoryBudget, ReadsThisMachine) {
  const MemoryLimits limits = ReadMemoryLimits();
  ASSERT_TRUE(limits.physical);
  const MemoryBudget budget = MemoryBudget::OfSystem(limits);
  EXPECT_LT(budget.total(), *limits.physical);
  const MemoryUse use = ReadMemoryUse(limits);
  ASSERT_TRUE(use.available);
  EXPECT_LE(*use.available, *limits.physical);
  EXPECT_EQ(use.cgroups.size(), limits.cgroups.size());
  Memory memory;
  EXPECT_LE(budget.Free(memory), budget.total());
}

}  // namespace
}  // namespace varnel::platform
