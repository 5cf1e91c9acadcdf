// The memory budget: the system's limits and use, read from sysconf, getrlimit and the small
// text files of /proc and /sys/fs/cgroup.

#include "platform/memory_budget.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace varnel::platform {

namespace {

// Limits at or above this are the files' way of saying "none" (v1 writes 2^63 rounded to pages).
constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 62;

// Reads to the end of the stream instead of asking for the size first, since files under /proc
// report a size of 0. An empty file gives an empty string; only one that cannot be opened gives
// nothing.
std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Skips blanks, which from_chars would not, and ignores whatever follows the digits: "  2048 kB"
// gives 2048. Text without a leading number, such as "max", and a number past 64 bits both give
// nothing.
std::optional<std::uint64_t> LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

// A cgroup file holding one number; nothing for "max", a missing file or no limit.
std::optional<std::uint64_t> LimitIn(const std::string& path) {
  const std::optional<std::string> text = ReadText(path);
  if (!text) return std::nullopt;
  const std::optional<std::uint64_t> value = LeadingNumber(*text);
  if (!value || *value >= kNoLimit) return std::nullopt;
  return value;
}

// The directories from `mount` + `path` up to `mount`, deepest first; a path the mount does not
// show gives the mount alone.
std::vector<std::string> DirectoriesUp(const std::string& mount, std::string path) {
  std::vector<std::string> directories;
  while (!path.empty() && path.back() == '/') path.pop_back();
  // The path can be missing under this mount, for example inside a container; the mount's own
  // files are then the only ones to ask.
  if (!IsDirectory(mount + path)) path.clear();
  for (;;) {
    directories.push_back(mount + path);
    if (path.empty()) break;
    // Cuts the last component: "/a/b" gives mount/a/b, mount/a and then the mount. The path must
    // start with '/', so that the last cut leaves it empty and the loop ends.
    path.resize(path.rfind('/'));
  }
  return directories;
}

// The line's cgroup path when it names the controller (an empty controller: v2's "0::").
std::optional<std::string> PathOf(std::string_view line, bool v2) {
  // A line reads "id:controllers:path". Only the first two colons separate fields, so a path may
  // hold colons of its own.
  const std::size_t first = line.find(':');
  const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view controllers = line.substr(first + 1, second - first - 1);
  const std::string_view path = line.substr(second + 1);
  if (v2) {
    if (!controllers.empty()) return std::nullopt;
  } else {
    bool memory = false;
    // Compares whole names between commas, so that a longer name containing "memory" does not
    // match. For "cpu,memory" the words start at 0 and 4; the last one ends at the size, 10, which
    // moves `at` to 11 and ends the loop.
    for (std::size_t at = 0; at <= controllers.size();) {
      const std::size_t comma = std::min(controllers.find(',', at), controllers.size());
      memory = memory || controllers.substr(at, comma - at) == "memory";
      at = comma + 1;
    }
    if (!memory) return std::nullopt;
  }
  return std::string(path);
}

// a - b, but 0 where that would go below zero: unsigned wrap-around would turn an exceeded limit
// into enormous free room.
std::uint64_t Less(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

}  // namespace

std::vector<CgroupMemory> LimitedCgroups(std::string_view proc_cgroup_text, const std::string& root) {
  std::vector<CgroupMemory> limited;
  // In the hybrid layout the v2 tree is mounted in "unified" beside the v1 controllers; otherwise
  // v2 is looked for at the root itself.
  const std::string v2_mount = IsDirectory(root + "/unified") ? root + "/unified" : root;
  for (std::size_t at = 0; at < proc_cgroup_text.size();) {
    const std::size_t end = std::min(proc_cgroup_text.find('\n', at), proc_cgroup_text.size());
    const std::string_view line = proc_cgroup_text.substr(at, end - at);
    at = end + 1;
    // A line matches at most one of the two: v2 needs an empty controller list, v1 needs "memory"
    // in it.
    for (const bool v2 : {true, false}) {
      const std::optional<std::string> path = PathOf(line, v2);
      if (!path) continue;
      // A limit on a parent binds its children as well, so every level up to the mount is asked
      // and each limit found gets its own entry.
      for (const std::string& directory : DirectoriesUp(v2 ? v2_mount : root + "/memory", *path)) {
        const std::optional<std::uint64_t> limit =
            LimitIn(directory + (v2 ? "/memory.max" : "/memory.limit_in_bytes"));
        if (limit) limited.push_back({directory, v2, *limit});
      }
    }
  }
  return limited;
}

MemoryLimits ReadMemoryLimits() {
  MemoryLimits limits;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_bytes = ::sysconf(_SC_PAGESIZE);
  // sysconf returns -1 when it cannot tell; tested before the casts, which would make a huge
  // number of it.
  if (pages > 0 && page_bytes > 0) limits.physical = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_bytes);
  rlimit address_space{};
  // The soft limit is the one the kernel enforces.
  if (::getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY)
    limits.address_space = static_cast<std::uint64_t>(address_space.rlim_cur);
  if (const std::optional<std::string> text = ReadText("/proc/self/cgroup"))
    limits.cgroups = LimitedCgroups(*text, "/sys/fs/cgroup");
  return limits;
}

MemoryUse ReadMemoryUse(const MemoryLimits& limits) {
  MemoryUse use;
  if (const std::optional<std::string> info = ReadText("/proc/meminfo")) {
    const std::size_t at = info->find("MemAvailable:");
    if (at != std::string::npos)
      if (const auto kib = LeadingNumber(std::string_view(*info).substr(at + 13))) use.available = *kib * 1024;
  }
  // The first number in statm is the whole virtual size in pages, which is what RLIMIT_AS bounds.
  // It is read only when there is such a limit to compare it with.
  if (limits.address_space)
    if (const std::optional<std::string> statm = ReadText("/proc/self/statm"))
      if (const auto pages = LeadingNumber(*statm))
        use.address_space = *pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  // Exactly one usage is added per cgroup, in the same order, because FreeWith pairs the two lists
  // by index.
  for (const CgroupMemory& cgroup : limits.cgroups) {
    const std::optional<std::string> text =
        ReadText(cgroup.directory + (cgroup.v2 ? "/memory.current" : "/memory.usage_in_bytes"));
    const std::optional<std::uint64_t> usage = text ? LeadingNumber(*text) : std::nullopt;
    // A usage that cannot be read counts as the whole limit taken: the budget errs on the safe side.
    use.cgroups.push_back(usage.value_or(cgroup.limit));
  }
  return use;
}

std::optional<std::uint64_t> ParseMemorySize(std::string_view text) {
  std::string_view digits = text;
  std::size_t unit_at = 0;
  while (unit_at < digits.size() && ((digits[unit_at] >= '0' && digits[unit_at] <= '9') || digits[unit_at] == '.'))
    ++unit_at;
  std::string_view unit = digits.substr(unit_at);
  digits = digits.substr(0, unit_at);
  // Refuses "", ".5", "5." and "1.2.3": a point needs digits on both sides and may appear once.
  if (digits.empty() || digits.front() == '.' || digits.back() == '.' ||
      std::count(digits.begin(), digits.end(), '.') > 1)
    return std::nullopt;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::string suffix;
  for (const char c : unit) suffix += lower(c);
  int shift = 0;
  if (!suffix.empty()) {
    constexpr std::string_view kUnits = "kmgt";
    const std::size_t power = kUnits.find(suffix.front());
    if (power != std::string_view::npos) {
      // k, m, g and t give shifts of 10, 20, 30 and 40. "GiB" becomes "gib", sets 30 and leaves
      // "ib", which is accepted below; "ib" with no such letter before it is refused.
      shift = 10 * static_cast<int>(power + 1);
      suffix.erase(0, 1);
    }
    if (!suffix.empty() && suffix != "b" && suffix != "ib") return std::nullopt;
    if (suffix == "ib" && shift == 0) return std::nullopt;
  }
  // Whole and fraction parts in 64 bits; the fraction's digits beyond what a byte can show do not
  // matter.
  const std::size_t point = digits.find('.');
  const std::string_view whole_text = digits.substr(0, point);
  const std::string_view fraction_text = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  // Nineteen digits always fit in 64 bits, so from_chars cannot overflow. Leading zeros count
  // towards the nineteen.
  if (whole_text.size() > 19) return std::nullopt;
  std::uint64_t whole = 0;
  std::from_chars(whole_text.data(), whole_text.data() + whole_text.size(), whole);
  // Keeps the shifted value at or below 2^63, so that no bits are lost; for "t" the whole part may
  // be at most 2^23.
  if (shift > 0 && whole > (std::uint64_t{1} << (63 - shift))) return std::nullopt;
  std::uint64_t bytes = whole << shift;
  std::uint64_t fraction = 0, tenths = 1;
  // "1.5g" has fraction 5 and tenths 10: 2^30 plus (5 x 2^30) / 10 gives 1610612736. Digits after
  // the sixth are dropped.
  for (std::size_t i = 0; i < fraction_text.size() && i < 6; ++i) {
    fraction = fraction * 10 + static_cast<std::uint64_t>(fraction_text[i] - '0');
    tenths *= 10;
  }
  bytes += (fraction << shift) / tenths;  // below 10^6 x 2^40: no overflow
  // Zero is refused, also when it comes from rounding down, as "0.5" without a unit does.
  if (bytes == 0 || bytes > (std::uint64_t{1} << 63)) return std::nullopt;
  return bytes;
}

std::string ByteSizeText(std::uint64_t bytes) {
  constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  // Stops at TB, the last unit, however large the value still is.
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  // One decimal is shown only below 10 and only when it would not be 0: 1536 gives "1.5 KB", 2048
  // gives "2 KB" and 10240 gives "10 KB".
  if (value < 10 && static_cast<std::uint64_t>(value * 10 + 0.5) % 10 != 0)
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.0f %s", value, kUnits[unit]);
  return text;
}

MemoryBudget MemoryBudget::Explicit(std::uint64_t bytes) {
  MemoryBudget budget;
  budget.explicit_ = true;
  budget.total_ = bytes;
  return budget;
}

std::uint64_t MemoryBudget::Margin(std::uint64_t least_limit) {
  // A sixteenth of the limit, held between 64 MiB and 1 GiB: 512 MiB keeps 64 MiB aside, 8 GiB
  // keeps 512 MiB and 32 GiB keeps 1 GiB.
  return std::clamp<std::uint64_t>(least_limit / 16, std::uint64_t{64} << 20, std::uint64_t{1} << 30);
}

MemoryBudget MemoryBudget::OfSystem(MemoryLimits limits) {
  MemoryBudget budget;
  std::optional<std::uint64_t> least = limits.physical;
  auto consider = [&least](std::uint64_t limit) { least = least ? std::min(*least, limit) : limit; };
  if (limits.address_space) consider(*limits.address_space);
  for (const CgroupMemory& cgroup : limits.cgroups) consider(cgroup.limit);
  // The tightest limit sets both figures: 8 GiB gives a total of 7.5 GiB, and a limit of 64 MiB or
  // less gives 0.
  if (least) {
    budget.margin_ = Margin(*least);
    budget.total_ = Less(*least, budget.margin_);
  }
  // Moved only now, since the loop above still reads the cgroups.
  budget.limits_ = std::move(limits);
  return budget;
}

// The smallest of several bounds wins. With a total of 7.5 GiB, 1 GiB held, a margin of 0.5 GiB
// and 4 GiB available, the first bound is 6.5 GiB, but the answer is 3.5 GiB.
std::uint64_t MemoryBudget::FreeWith(std::uint64_t held, const MemoryUse& use) const {
  std::uint64_t free = Less(total_, held);
  // An explicit budget counts only the program's own blocks; the system's figures do not lower it.
  if (explicit_) return free;
  if (use.available) free = std::min(free, Less(*use.available, margin_));
  if (limits_.address_space && use.address_space)
    free = std::min(free, Less(*limits_.address_space, *use.address_space + margin_));
  // Bounded by both lists, so that a use without cgroup entries leaves these limits out instead of
  // reading past its end.
  for (std::size_t i = 0; i < limits_.cgroups.size() && i < use.cgroups.size(); ++i)
    free = std::min(free, Less(limits_.cgroups[i].limit, use.cgroups[i] + margin_));
  return free;
}

std::uint64_t MemoryBudget::Free(const Memory& memory) const {
  // The system's files are not read when their figures would not matter. Otherwise the use is read
  // anew on every call, while the limits stay those the budget was made with.
  if (explicit_ || total_ == UINT64_MAX) return FreeWith(memory.held(), MemoryUse{});
  return FreeWith(memory.held(), ReadMemoryUse(limits_));
}

}  // namespace varnel::platform
