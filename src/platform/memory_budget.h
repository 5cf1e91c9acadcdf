// The memory budget: how much the program's blocks may take. Either set explicitly (--memory-limit,
// VARNEL_MEMORY_LIMIT) or the least of the machine's memory, the address-space limit
// (RLIMIT_AS) and the memory limits of the process's cgroups (v2 memory.max, v1
// memory.limit_in_bytes), less a margin for what the process holds outside its blocks. Commands
// that grow the object ask it how much is free before they obtain anything (an allocation on
// Linux succeeds long after the memory is gone, and the kernel then kills the process).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"

namespace varnel::platform {

// A cgroup directory whose memory limit binds the process, with the files of its version.
struct CgroupMemory {
  std::string directory;
  bool v2 = true;  // memory.max and memory.current; else memory.limit_in_bytes and memory.usage_in_bytes
  std::uint64_t limit = 0;
};

// What the system allows the process; nothing where there is no such limit.
struct MemoryLimits {
  std::optional<std::uint64_t> physical;       // the machine's memory
  std::optional<std::uint64_t> address_space;  // RLIMIT_AS, the soft limit
  std::vector<CgroupMemory> cgroups;           // from the process's own cgroup up, those with a limit
};

// How much of each is taken or left now; nothing where it cannot be read.
struct MemoryUse {
  std::optional<std::uint64_t> available;      // MemAvailable: what the machine can still give
  std::optional<std::uint64_t> address_space;  // the process's address space (VmSize)
  std::vector<std::uint64_t> cgroups;          // each limited cgroup's usage, in the order of the limits
};

// The limited cgroups of a process from the text of its /proc/PID/cgroup, the filesystems
// mounted at `root` (normally /sys/fs/cgroup; v2 at root itself or at root/unified, v1's memory
// controller at root/memory). Every directory from the process's own up to the mount is looked
// at, since a parent's limit binds too; a path the mount does not show (a container's cgroup
// mounted as the root) is read at the mount itself. Limits of 2^62 bytes or more ("max", v1's
// "no limit") do not count.
std::vector<CgroupMemory> LimitedCgroups(std::string_view proc_cgroup_text, const std::string& root);
// The limits of this process as they are now.
MemoryLimits ReadMemoryLimits();
// The use of this process and machine as it is now (a few small files read: some ten
// microseconds).
MemoryUse ReadMemoryUse(const MemoryLimits& limits);

// "4G", "512M", "64K", "1048576", "1.5G" (K, M, G, T: powers of 1024; an optional trailing "B"
// or "iB", either letter case). Nothing for anything else, for 0 and for sizes past 2^63.
std::optional<std::uint64_t> ParseMemorySize(std::string_view text);
// A size for messages: "31 GB", "1.5 GB", "412 MB", "96 KB", "100 bytes" (powers of 1024).
std::string ByteSizeText(std::uint64_t bytes);

class MemoryBudget {
 public:
  // No limit at all (what a fresh system has until the program sets its budget).
  MemoryBudget() = default;
  // Exactly this many bytes for the blocks, whatever the system has.
  static MemoryBudget Explicit(std::uint64_t bytes);
  // The least of the system's limits, less the margin.
  static MemoryBudget OfSystem(MemoryLimits limits);
  static MemoryBudget OfSystem() { return OfSystem(ReadMemoryLimits()); }

  // The most the blocks may hold at once: the cap the program gives its Memory.
  std::uint64_t total() const { return total_; }
  bool is_explicit() const { return explicit_; }
  // Room kept for what the process holds outside its blocks: a sixteenth of the least limit,
  // between 64 MiB and 1 GiB (none for an explicit budget, which is the blocks' alone).
  static std::uint64_t Margin(std::uint64_t least_limit);

  // The bytes that may still be obtained: the total less what `held` takes; for a budget of the
  // system also no more than the machine, the address space and each cgroup have left now, less
  // the margin. Free(memory) reads the use itself.
  std::uint64_t FreeWith(std::uint64_t held, const MemoryUse& use) const;
  std::uint64_t Free(const Memory& memory) const;

 private:
  bool explicit_ = false;
  std::uint64_t total_ = UINT64_MAX;
  std::uint64_t margin_ = 0;
  MemoryLimits limits_;
};

}  // namespace varnel::platform
