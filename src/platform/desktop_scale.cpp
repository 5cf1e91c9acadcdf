// The desktop's scale: its environment and the X resource database.

#include "platform/desktop_scale.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace varnel::platform {

namespace {

// A positive number at the start of the text (surrounding blanks allowed), or nothing.
std::optional<double> PositiveNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // strtod needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The number must reach the end of the trimmed text, so "2x" gives nothing; !(value > 0) turns
  // away not-a-number as well as zero and negatives.
  if (end != copy.c_str() + copy.size() || !(value > 0) || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> XftDpiOf(std::string_view resources) {
  constexpr std::string_view kKey = "Xft.dpi:";
  for (std::size_t at = 0; at < resources.size();) {
    // A last line without a newline ends at the text's size; at then passes that size and the loop
    // stops.
    const std::size_t end = std::min(resources.find('\n', at), resources.size());
    const std::string_view line = resources.substr(at, end - at);
    at = end + 1;
    // The first line with the key decides, even when its value is no positive number.
    if (line.starts_with(kKey)) return PositiveNumber(line.substr(kKey.size()));
  }
  return std::nullopt;
}

int ScaleOfDesktop(const char* gdk_scale, const char* qt_scale_factor, std::optional<double> xft_dpi, int largest) {
  std::optional<double> factor;
  if (gdk_scale) factor = PositiveNumber(gdk_scale);
  // A GDK_SCALE that is set but does not parse counts as unset, so the next source is tried.
  if (!factor && qt_scale_factor) factor = PositiveNumber(qt_scale_factor);
  if (!factor && xft_dpi) factor = *xft_dpi / 96.0;
  if (!factor) return 1;
  // 144 dpi is 1.5 and gives 2, 120 dpi is 1.25 and gives 1; a factor of 0.4 rounds to 0 and is
  // raised to 1.
  return std::clamp(static_cast<int>(std::lround(*factor)), 1, largest);
}

std::optional<std::string> XResourceDatabase() {
  if (!std::getenv("DISPLAY")) return std::nullopt;
  void* library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!library) return std::nullopt;
  using OpenDisplay = void* (*)(const char*);
  using ResourceString = char* (*)(void*);
  using CloseDisplay = int (*)(void*);
  const auto open = reinterpret_cast<OpenDisplay>(::dlsym(library, "XOpenDisplay"));
  const auto resources = reinterpret_cast<ResourceString>(::dlsym(library, "XResourceManagerString"));
  const auto close = reinterpret_cast<CloseDisplay>(::dlsym(library, "XCloseDisplay"));
  std::optional<std::string> text;
  if (open && resources && close) {
    if (void* display = open(nullptr)) {
      // The string belongs to the display and goes with it, so it is copied before the close; null
      // means the server holds no such database.
      if (const char* database = resources(display)) text = database;
      close(display);
    }
  }
  ::dlclose(library);
  return text;
}

}  // namespace varnel::platform
