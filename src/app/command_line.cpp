// Command-line parsing.

#include "app/command_line.h"

#include <charconv>

#include "app/layout.h"

namespace varnel::app {

namespace {

// The whole string has to be one decimal number: "12" gives 12, while "", "12x", " 12" and a value
// too large for a long give nullopt. A leading minus is accepted, so callers check the lower bound
// themselves.
std::optional<long> ParseNumber(const std::string& s) {
  long v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

}  // namespace

const char* UsageText() {
  return "usage: varnel [--headless] [--size WxH] [--seed N] [--script FILE] [OBJECT_FILE]\n"
         "  --headless     run without a window (scripts, tests, batch runs)\n"
         "  --size WxH     the screen size to lay the window out for (headless default 1920x1080)\n"
         "  --seed N       seed the random generator with N (0..65535) instead of the time stamp\n"
         "  --script FILE  feed the main loop from FILE after start-up\n"
         "  OBJECT_FILE    a .3ds or .asc object read at start-up instead of asking with a dialog\n"
         "  --help         show this text\n"
         "  --version      show the version\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves the loop's own index past it, so the
    // value is not parsed again as an argument. It is taken whatever it looks like: "--script
    // --headless" names a script "--headless". When nothing follows, error is set and the caller
    // has to return nullopt.
    auto value = [&](const char* option) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = std::string("option ") + option + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--version") {
      line.version = true;
    } else if (a == "--headless") {
      line.headless = true;
    } else if (a == "--size") {
      auto v = value("--size");
      if (!v) return std::nullopt;
      // The split is at the first 'x': "800x600x2" leaves "600x2" as the height, which ParseNumber
      // refuses.
      const auto x = v->find('x');
      auto w = x == std::string::npos ? std::nullopt : ParseNumber(v->substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : ParseNumber(v->substr(x + 1));
      // The range is checked while the values are still long, so the casts to int further down
      // lose nothing.
      if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) {
        error = "bad --size '" + *v + "' (expected WxH, for example 1920x1080)";
        return std::nullopt;
      }
      if (*w < kSmallestLayoutWidth || *h < kSmallestLayoutHeight) {
        error = "--size " + *v + " is too small for the layout: the smallest size that works is " +
                std::to_string(kSmallestLayoutWidth) + "x" + std::to_string(kSmallestLayoutHeight);
        return std::nullopt;
      }
      line.size = std::make_pair(static_cast<int>(*w), static_cast<int>(*h));
    } else if (a == "--seed") {
      auto v = value("--seed");
      if (!v) return std::nullopt;
      auto n = ParseNumber(*v);
      if (!n || *n < 0 || *n > 65535) {
        error = "bad --seed '" + *v + "' (expected 0..65535)";
        return std::nullopt;
      }
      line.seed = static_cast<std::uint16_t>(*n);
    } else if (a == "--script") {
      auto v = value("--script");
      if (!v) return std::nullopt;
      // A lone "-" is too short to count as an option and ends up as the object file.
      line.script = *v;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    } else if (line.object_file) {
      error = "more than one object file ('" + *line.object_file + "' and '" + a + "')";
      return std::nullopt;
    } else {
      line.object_file = a;
    }
  }
  // Neither --help nor --version ends the loop, so a bad argument after them still fails the
  // parse. A repeated option keeps its last value.
  return line;
}

}  // namespace varnel::app
