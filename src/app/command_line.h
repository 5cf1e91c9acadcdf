// The command line:
//   varnel [--headless] [--size WxH] [--scale N] [--seed N] [--memory-limit SIZE] [--script FILE] [--out DIR] [--json] [--threads N] [OBJECT_FILE...]
//   varnel [--threads N] --thumbnail SIZE INPUT OUTPUT.png
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel::app {

// The largest --threads and --thumbnail SIZE.
inline constexpr std::uint32_t kMaxThreads = 1024;
inline constexpr int kMaxThumbnailSize = 4096;

struct CommandLine {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::optional<std::pair<int, int>> size;  // the screen size start-up measures
  std::optional<std::uint16_t> seed;
  std::optional<std::string> script;
  std::vector<std::string> object_files;  // none: the dialog asks; several: a batch run
  std::string out = ".";                  // the output folder
  bool json = false;                      // a batch run's JSON lines
  std::optional<std::uint32_t> threads;   // the worker threads' cap; default: the processors
  // --thumbnail SIZE INPUT OUTPUT: object_files holds INPUT, thumbnail_output OUTPUT.
  std::optional<int> thumbnail_size;
  std::string thumbnail_output;

  // A batch: several object files, or one with --json. Each file is run on its own, from a fresh
  // start, with its outputs in a folder of its own under `out`.
  bool batch() const { return object_files.size() > 1 || json; }
  std::optional<int> scale;  // --scale: the panel's and the texts' enlargement
  // The memory budget in bytes, from --memory-limit or VARNEL_MEMORY_LIMIT; none: the system's.
  std::optional<std::uint64_t> memory_limit;
};

// Parses the arguments after the program name; on a bad argument, or arguments that do not go
// together, error names it.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
// Without --memory-limit, the environment's VARNEL_MEMORY_LIMIT (its value, or null when unset)
// gives the budget; false with error set when that value is not a size.
bool ResolveMemoryLimit(CommandLine& line, const char* environment_value, std::string& error);
// The usage text printed by --help and after a bad argument.
const char* UsageText();

}  // namespace varnel::app
