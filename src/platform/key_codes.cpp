// Key names of scripts.

#include "platform/key_codes.h"

#include <charconv>
#include <utility>

namespace varnel::vk {

// Turns a script's key name into its code by trying fixed names, a single capital, F with a number
// and hexadecimal in turn.
std::optional<std::uint32_t> CodeFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, std::uint16_t> kNamed[] = {
      {"TAB", kTab}, {"SPACE", kSpace}, {"PAUSE", kPause}, {"ESCAPE", kEscape},
      {"UP", kUp},   {"ADD", kAdd},     {"SUBTRACT", kSubtract},
  };
  for (const auto& [n, code] : kNamed)
    if (name == n) return code;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return Letter(name[0]);
  const char* end = name.data() + name.size();
  // A lone F has already returned as a letter. F12 gives 0x70 + 12 - 1 = 0x7B; F1x stops before
  // end and is refused.
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, end, n);
    if (ec == std::errc() && p == end && n >= 1 && n <= 12) return Function(n);
  }
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    std::uint32_t v = 0;
    auto [p, ec] = std::from_chars(name.data() + 2, end, v, 16);
    // 0x100 parses as 256 and is refused here, not cut to a byte.
    if (ec == std::errc() && p == end && v <= 0xFF) return v;
  }
  return std::nullopt;
}

}  // namespace varnel::vk
