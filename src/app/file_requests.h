// How the shell names the files it asks for: the suffixes of a dialog's filters (which a dropped
// file is matched against), and the text shown on a desktop without a dialog program. Main
// thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace varnel::app {

// The "*.ext" patterns of a dialog's filters, the catch-all "*.*" aside, as suffixes (".ext").
std::vector<std::string> FilterSuffixes(std::span<const platform::FileFilter> filters);
// The suffix of a file name in lower case (".3ds"), empty without one.
std::string LowerSuffix(const std::string& path);
// The suffixes as a list (".3ds, .asc") or as alternatives (".3ds or .asc").
std::string SuffixList(const std::vector<std::string>& suffixes);
std::string SuffixAlternatives(const std::vector<std::string>& suffixes);

// The message box of a request no dialog program can answer: that none was found, then `instead`.
std::string NoDialogText(std::string_view instead);

}  // namespace varnel::app
