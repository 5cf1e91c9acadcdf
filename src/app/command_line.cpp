// Command-line parsing.

#include "app/command_line.h"

#include <charconv>

#include "app/layout.h"
#include "platform/memory_budget.h"

namespace varnel::app {

namespace {

// Reads the arguments in one pass from left to right into a CommandLine, then judges the
// combination as a whole. Options with a value go through two small lambdas in ParseCommandLine
// that move the loop's index on and set the error text; the numeric ones rest on the strict
// integer reader here. Checks that depend on several options wait until the loop has ended, since
// options may come in any order. Each failure returns nothing with error set. ResolveMemoryLimit
// is a separate step for after the parse, because it fills in only a limit that the arguments left
// open.
std::optional<long> ParseNumber(const std::string& s) {
  long v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // The whole text must be the number: "12" gives 12, while "12x" stops at the x, short of end,
  // and gives nothing. A value too large for long fails through ec. "-5" does parse, so callers
  // have to check the range themselves.
  if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// The combinations that make no sense, named.
std::string Conflict(const CommandLine& line) {
  // Conflict runs before the output path is taken off object_files, so a correct thumbnail call
  // still has two entries here, INPUT and OUTPUT.
  if (line.thumbnail_size) {
    if (line.object_files.size() != 2) return "--thumbnail takes SIZE INPUT OUTPUT.png";
    if (line.script || line.json || line.out != "." || line.size || line.seed)
      return "--thumbnail takes no --script, --json, --out, --size or --seed";
    // Leaving here keeps the thumbnail's two paths from being counted as several object files by
    // the next check, which would demand --headless.
    return {};
  }
  if (line.object_files.size() > 1 && !line.headless)
    return "several object files are a batch run, which needs --headless";
  if (line.json && !line.headless) return "--json is for batch runs, which need --headless";
  // batch() is true for --json alone, so without this check a batch of no files would get through.
  if (line.json && line.object_files.empty()) return "--json needs the object files to run";
  return {};
}

}  // namespace

const char* UsageText() {
  return "usage: varnel [--headless] [--size WxH] [--scale N] [--seed N] [--memory-limit SIZE] [--script FILE]\n"
         "              [--out DIR] [--json] [--threads N] [OBJECT_FILE...]\n"
         "       varnel [--threads N] --thumbnail SIZE INPUT OUTPUT.png\n"
         "  --headless        run without a window (scripts, tests, batch runs)\n"
         "  --size WxH        the screen size to lay the window out for (headless default 1920x1080)\n"
         "  --scale N         the panel and the texts N times larger (1..8; default: the desktop's)\n"
         "  --seed N          seed the random generator with N (0..65535) instead of the time stamp\n"
         "  --memory-limit SIZE\n"
         "                    the memory the program may take (4G, 512M; also VARNEL_MEMORY_LIMIT)\n"
         "  --script FILE     feed the main loop from FILE after start-up\n"
         "  --out DIR         the folder for everything written (default: the working directory)\n"
         "  --json            one JSON line per object file on standard output (a batch run)\n"
         "  --threads N       at most N worker threads (default: the processors the process may use)\n"
         "  --thumbnail SIZE INPUT OUTPUT.png\n"
         "                    draw INPUT fitted and lit into a SIZE x SIZE PNG, and end\n"
         "  OBJECT_FILE       an object file read at start-up instead of asking with a dialog;\n"
         "                    with several (--headless), the script runs once per file, each from\n"
         "                    a fresh start, its outputs in DIR/<file name>/\n"
         "  --help            show this text\n"
         "  --version         show the version\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument by advancing the loop's own index, so the loop does not see it again
    // as an option or an object file. The text is taken as it stands: in "--script --json" the
    // script is named "--json".
    auto value = [&](const char* option) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = std::string("option ") + option + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    // The option's value as a whole number in low .. high; nothing, with the error set, otherwise.
    auto number = [&](const char* option, long low, long high, const char* what = "") -> std::optional<long> {
      // A missing value has already set its own error in value(), so it is passed on without a
      // second message.
      auto v = value(option);
      if (!v) return std::nullopt;
      const std::optional<long> n = ParseNumber(*v);
      if (n && *n >= low && *n <= high) return n;
      error = std::string("bad ") + option + what + " '" + *v + "' (expected " + std::to_string(low) + ".." +
              std::to_string(high) + ")";
      return std::nullopt;
    };
    if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--version") {
      line.version = true;
    } else if (a == "--headless") {
      line.headless = true;
    } else if (a == "--json") {
      line.json = true;
    } else if (a == "--size") {
      auto v = value("--size");
      if (!v) return std::nullopt;
      // The first x splits the text: "1920x1080" gives 1920 and 1080. Without an x both halves are
      // nothing, and "1920x1080x2" fails because "1080x2" is not a number.
      const auto x = v->find('x');
      auto w = x == std::string::npos ? std::nullopt : ParseNumber(v->substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : ParseNumber(v->substr(x + 1));
      // The limits are tested while the values are still long, so the casts to int below cannot
      // cut anything off.
      if (!w || !h || *w < 1 || *h < 1 || *w > kLargestLayoutWidth || *h > kLargestLayoutHeight) {
        error = "bad --size '" + *v + "' (expected WxH, for example 1920x1080)";
        return std::nullopt;
      }
      line.size = std::make_pair(static_cast<int>(*w), static_cast<int>(*h));
    } else if (a == "--scale") {
      const std::optional<long> n = number("--scale", 1, kLargestScale);
      if (!n) return std::nullopt;
      line.scale = static_cast<int>(*n);
    } else if (a == "--seed") {
      const std::optional<long> n = number("--seed", 0, 65535);
      if (!n) return std::nullopt;
      line.seed = static_cast<std::uint16_t>(*n);
    } else if (a == "--memory-limit") {
      auto v = value("--memory-limit");
      if (!v) return std::nullopt;
      line.memory_limit = platform::ParseMemorySize(*v);
      if (!line.memory_limit) {
        error = "bad --memory-limit '" + *v + "' (expected a size, for example 4G or 512M)";
        return std::nullopt;
      }
    } else if (a == "--script") {
      auto v = value("--script");
      if (!v) return std::nullopt;
      line.script = *v;
    } else if (a == "--out") {
      auto v = value("--out");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--out needs a folder";
        return std::nullopt;
      }
      line.out = *v;
    } else if (a == "--threads") {
      const std::optional<long> n = number("--threads", 1, static_cast<long>(kMaxThreads));
      if (!n) return std::nullopt;
      line.threads = static_cast<std::uint32_t>(*n);
    } else if (a == "--thumbnail") {
      const std::optional<long> n = number("--thumbnail", 1, kMaxThumbnailSize, " size");
      if (!n) return std::nullopt;
      // Only SIZE is taken here; INPUT and OUTPUT arrive as plain arguments and collect in
      // object_files until the end of the parse.
      line.thumbnail_size = static_cast<int>(*n);
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short to count as an option and goes on to the object files.
      error = "unknown option '" + a + "'";
      return std::nullopt;
    } else {
      line.object_files.push_back(a);
    }
  }
  // Help and version skip the checks of combinations, so "--help --json" succeeds. A bad argument
  // still fails, even one after --help, because the loop has read them all by now.
  if (line.help || line.version) return line;
  // The smallest size for the layout grows with the scale: its panel is 400 x scale wide.
  const int scale = line.scale.value_or(1);
  // This waits for the end of the loop because --scale may come after --size.
  if (line.size && (line.size->first < SmallestLayoutWidth(scale) || line.size->second < SmallestLayoutHeight(scale))) {
    error = "--size " + std::to_string(line.size->first) + "x" + std::to_string(line.size->second) +
            " is too small for the layout" + (scale > 1 ? " at scale " + std::to_string(scale) : std::string()) +
            ": the smallest size that works is " + std::to_string(SmallestLayoutWidth(scale)) + "x" +
            std::to_string(SmallestLayoutHeight(scale));
    return std::nullopt;
  }
  if (std::string conflict = Conflict(line); !conflict.empty()) {
    error = conflict;
    return std::nullopt;
  }
  // Conflict has made sure of exactly two entries: the last becomes the output and INPUT stays
  // alone. With --json refused as well, batch() is false for a thumbnail.
  if (line.thumbnail_size) {
    line.thumbnail_output = line.object_files.back();
    line.object_files.pop_back();
  }
  return line;
}

bool ResolveMemoryLimit(CommandLine& line, const char* environment_value, std::string& error) {
  // The command line wins: with --memory-limit given, the environment's value is not even parsed,
  // so a malformed one does no harm.
  if (line.memory_limit || !environment_value) return true;
  line.memory_limit = platform::ParseMemorySize(environment_value);
  if (line.memory_limit) return true;
  error = std::string("bad VARNEL_MEMORY_LIMIT '") + environment_value + "' (expected a size, for example 4G or 512M)";
  return false;
}

}  // namespace varnel::app
