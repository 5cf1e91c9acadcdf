// The command line: varnel [--headless] [--size WxH] [--seed N] [--script FILE] [OBJECT_FILE]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel::app {

struct CommandLine {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::optional<std::pair<int, int>> size;  // the screen size start-up measures
  std::optional<std::uint16_t> seed;
  std::optional<std::string> script;
  std::optional<std::string> object_file;
};

// Parses the arguments after the program name; on a bad argument, error names it.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
// The usage text printed by --help and after a bad argument.
const char* UsageText();

}  // namespace varnel::app
