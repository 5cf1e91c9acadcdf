// Fuzz target: the script reader on arbitrary text. Besides memory errors, the target traps when
// one of the reader's promises breaks; the test suite replays the seed corpus through the same
// check (built with VARNEL_FUZZ_REPLAY, which leaves out the libFuzzer entry).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "app/script.h"

namespace varnel::fuzz {

// One parsed line written back in the script's own syntax.
inline std::string ScriptLineText(const app::ScriptLine& line) {
  using K = app::ScriptLine::Kind;
  const std::string xy = std::to_string(line.a) + " " + std::to_string(line.b);
  switch (line.kind) {
    case K::Key: {
      static const char kHex[] = "0123456789ABCDEF";
      return std::string("key ") + ((line.b & 1) ? "CTRL+" : "") + ((line.b & 2) ? "SHIFT+" : "") + "0x" +
             kHex[(line.a >> 4) & 0xF] + kHex[line.a & 0xF];
    }
    case K::Press: return "press \"" + line.text + "\"";
    case K::State: return "state \"" + line.text + "\"";
    case K::Click: return "click " + xy;
    case K::RightClick: return "rclick " + xy;
    case K::Down: return "down " + xy;
    case K::Move: return "move " + xy;
    case K::Up: return "up " + xy;
    case K::RightDown: return "rdown " + xy;
    case K::RightUp: return "rup " + xy;
    case K::Frames: return "frames " + std::to_string(line.a);
    case K::Open: return "open " + line.text;
    case K::Screenshot: return "screenshot " + line.text;
    case K::Save: return "save " + line.text;
    case K::Size: return "size " + xy;
    case K::Cancel: return "cancel";
    case K::Stats: return line.a == 1 ? "stats json" : "stats";
    case K::Quit: return "quit";
    case K::Undo: return "undo";
    case K::Redo: return "redo";
    case K::Drop: return std::string("drop ") + (line.b ? "shift " : "") + line.text;
    case K::Notice: return "notice";
  }
  return {};
}

// True when, for this text: a refusal names a line of the text ("script line N: ...", N from 1
// to the number of lines); the lines read are in file order, each within its documented range
// (key codes 0..255, frame counts from 0, sizes 1..16384, labels without quotes, paths not
// empty); and each line written back in the script's syntax reads as the same line.
inline bool ScriptReaderHolds(std::span<const std::uint8_t> bytes) {
  const std::string text(bytes.begin(), bytes.end());
  std::size_t line_count = 0;
  for (char c : text) line_count += c == '\n';
  if (!text.empty() && text.back() != '\n') ++line_count;

  std::string error;
  const app::Script script = app::Script::FromText(text, error);
  if (!error.empty()) {
    constexpr char kPrefix[] = "script line ";
    if (error.rfind(kPrefix, 0) != 0) return false;
    const std::size_t number = std::strtoul(error.c_str() + sizeof kPrefix - 1, nullptr, 10);
    if (number < 1 || number > line_count) return false;
  }
  int previous = 0;
  using K = app::ScriptLine::Kind;
  for (const app::ScriptLine& line : script.lines()) {
    if (line.number <= previous || static_cast<std::size_t>(line.number) > line_count) return false;
    previous = line.number;
    switch (line.kind) {
      case K::Key:
        if (line.a < 0 || line.a > 0xFF || line.b < 0 || line.b > 3) return false;
        break;
      case K::Frames:
        if (line.a < 0) return false;
        break;
      case K::Size:
        if (line.a < 1 || line.b < 1 || line.a > 16384 || line.b > 16384) return false;
        break;
      case K::Press:
      case K::State:
        if (line.text.find('"') != std::string::npos) return false;
        break;
      case K::Open:
      case K::Screenshot:
        if (line.text.empty() || line.text.find('\n') != std::string::npos) return false;
        break;
      case K::Drop:
        if (line.text.empty() || line.text.find('\n') != std::string::npos || (line.b != 0 && line.b != 2)) return false;
        // A path that itself starts with "shift " cannot be dropped without Shift: the syntax reads
        // it as the prefix, so it has no written-back form to compare.
        if (line.b == 0 && line.text.rfind("shift ", 0) == 0) continue;
        break;
      default:
        break;
    }
    const app::ParsedLine again = app::ParseScriptLine(ScriptLineText(line), line.number);
    if (!again.error.empty() || !again.line) return false;
    const app::ScriptLine& b = *again.line;
    if (b.kind != line.kind || b.a != line.a || b.b != line.b || b.text != line.text) return false;
  }
  return true;
}

}  // namespace varnel::fuzz

#ifndef VARNEL_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!varnel::fuzz::ScriptReaderHolds({data, size})) __builtin_trap();
  return 0;
}
#endif
