// File suffixes of the dialogs' filters, and the missing-dialog text.

#include "app/file_requests.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace varnel::app {

std::vector<std::string> FilterSuffixes(std::span<const platform::FileFilter> filters) {
  std::vector<std::string> suffixes;
  // Dropping only the star keeps the dot, so "*.3ds" becomes ".3ds", the form LowerSuffix returns.
  // Patterns that do not begin with "*." are skipped.
  for (const platform::FileFilter& f : filters)
    if (f.pattern != "*.*" && f.pattern.starts_with("*.")) suffixes.emplace_back(f.pattern.substr(1));
  return suffixes;
}

std::string LowerSuffix(const std::string& path) {
  std::string suffix = std::filesystem::path(path).extension().string();
  // The unsigned char parameter matters: tolower is undefined for negative values, which plain
  // char can hold for non-ASCII bytes.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
  return suffix;
}

std::string SuffixList(const std::vector<std::string>& suffixes) {
  std::string text;
  for (const std::string& s : suffixes) text += (text.empty() ? "" : ", ") + s;
  return text;
}

std::string SuffixAlternatives(const std::vector<std::string>& suffixes) {
  std::string text;
  // The last separator is " or ", the earlier ones commas: three suffixes read ".a, .b or .c", and
  // a single one stands alone.
  for (std::size_t i = 0; i < suffixes.size(); ++i)
    text += (i == 0 ? "" : i + 1 == suffixes.size() ? " or " : ", ") + suffixes[i];
  return text;
}

std::string NoDialogText(std::string_view instead) {
  return "No file dialog program (zenity or kdialog) was found.\n" + std::string(instead);
}

}  // namespace varnel::app
