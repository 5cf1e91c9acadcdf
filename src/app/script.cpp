// Script parsing and feeding.

#include "app/script.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/exit_codes.h"
#include "app/frame_cycle.h"
#include "app/layout.h"
#include "app/save_commands.h"
#include "app/startup.h"
#include "app/statistics.h"
#include "app/statistics_json.h"
#include "app/system.h"
#include "platform/client_surface.h"
#include "platform/key_codes.h"

namespace varnel::app {

namespace {

using Kind = ScriptLine::Kind;

// Accepts the text only if all of it is one 32-bit decimal number. "-5" passes; "12x" stops before
// the end, "+5" and the empty string do not parse, and a value out of range sets ec, so each of
// these gives nullopt.
std::optional<std::int32_t> ParseInt(const std::string& s) {
  std::int32_t v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// Carriage return is among the characters cut, so a script with CRLF line ends reads the same as
// one with plain line feeds.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A quoted argument: "LABEL" (the label may contain spaces, not quotes).
std::optional<std::string> Quoted(const std::string& rest) {
  // The length test keeps a single quote mark from counting as both the opening and the closing
  // one. Two marks with nothing between them give an empty label.
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::nullopt;
  std::string inner = rest.substr(1, rest.size() - 2);
  if (inner.find('"') != std::string::npos) return std::nullopt;
  return inner;
}

// Also serves the "size" line, where x and y carry the width and the height.
platform::Message Mouse(platform::MessageKind kind, std::int32_t x, std::int32_t y) {
  platform::Message m{kind};
  m.x = x;
  m.y = y;
  return m;
}

}  // namespace

std::optional<std::uint32_t> KeyCodeFromName(const std::string& name) { return vk::CodeFromName(name); }

// The result has three forms: a line, an error, or neither for a blank or comment line. The line
// is stored only once all checks have passed, so an error never comes with a half-filled line.
ParsedLine ParseScriptLine(const std::string& raw, int number) {
  std::string text = raw;
  // The comment starts at the first '#' outside a quoted label, so that a label keeps what it
  // holds and a comment may follow it.
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each quote mark switches the state, so press "a#b" # note is cut before the second '#' and
    // keeps its label whole.
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == '#' && !quoted) {
      text.resize(i);
      break;
    }
  }
  text = Trim(text);
  ParsedLine result;
  if (text.empty()) return result;
  const auto space = text.find(' ');
  const std::string word = text.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : Trim(text.substr(space + 1));
  std::istringstream args(rest);
  std::vector<std::string> fields;
  for (std::string f; args >> f;) fields.push_back(f);

  ScriptLine line;
  line.number = number;
  auto bad = [&](const std::string& why) {
    result.error = "script line " + std::to_string(number) + ": " + why + ": " + text;
    return result;
  };
  // Writes into the line only when there are exactly two fields and both are integers. Range is
  // left to the caller, so negative mouse coordinates are accepted.
  auto two_ints = [&](Kind kind) -> bool {
    if (fields.size() != 2) return false;
    auto a = ParseInt(fields[0]), b = ParseInt(fields[1]);
    if (!a || !b) return false;
    line.kind = kind;
    line.a = *a;
    line.b = *b;
    return true;
  };

  static const std::pair<const char*, Kind> kMouse[] = {
      {"click", Kind::Click}, {"rclick", Kind::RightClick}, {"down", Kind::Down}, {"move", Kind::Move},
      {"up", Kind::Up},       {"rdown", Kind::RightDown},   {"rup", Kind::RightUp},
  };
  for (const auto& [name, kind] : kMouse) {
    if (word == name) {
      if (!two_ints(kind)) return bad("expected two integer coordinates");
      result.line = line;
      return result;
    }
  }
  if (word == "key") {
    // CTRL+ and SHIFT+ prefixes, in any order, hold those keys with the key. One pass over the
    // name: the prefixes are stepped over, never erased from its front.
    const std::string_view whole = fields.size() == 1 ? std::string_view(fields[0]) : std::string_view();
    std::string_view name = whole;
    std::int32_t modifiers = 0;
    // Passes repeat until one finds no prefix, which allows either order. "SHIFT+CTRL+S" loses
    // SHIFT+ in the first pass and CTRL+ in the second; the third finds nothing and leaves "S"
    // with both bits set. A prefix given twice sets the same bit again and does no harm.
    for (bool more = true; more;) {
      more = false;
      for (const auto& [prefix, bit] : {std::pair{std::string_view("CTRL+"), platform::kCtrlHeld},
                                        std::pair{std::string_view("SHIFT+"), platform::kShiftHeld}}) {
        if (name.starts_with(prefix)) {
          modifiers |= bit;
          name.remove_prefix(prefix.size());
          more = true;
        }
      }
    }
    auto code = KeyCodeFromName(std::string(name));
    if (!code) return bad("unknown key name");
    line.kind = Kind::Key;
    line.a = static_cast<std::int32_t>(*code);
    line.b = modifiers;
  } else if (word == "press" || word == "state") {
    auto label = Quoted(rest);
    if (!label) return bad("expected a button label in double quotes");
    line.kind = word == "press" ? Kind::Press : Kind::State;
    line.text = *label;
  } else if (word == "frames") {
    auto n = fields.size() == 1 ? ParseInt(fields[0]) : std::nullopt;
    if (!n || *n < 0) return bad("expected a frame count");
    line.kind = Kind::Frames;
    line.a = *n;
  } else if (word == "open" || word == "screenshot" || word == "save") {
    if (rest.empty()) return bad("expected a path");
    line.kind = word == "open" ? Kind::Open : word == "save" ? Kind::Save : Kind::Screenshot;
    line.text = rest;
  } else if (word == "stats" && rest == "json") {
    // This branch must stand before the general one for "stats", which rejects arguments. The 1 is
    // what Run looks for to print JSON instead of the text block.
    line.kind = Kind::Stats;
    line.a = 1;
  } else if (word == "size") {
    // two_ints comes first because it fills a and b, which the range tests then read.
    if (!two_ints(Kind::Size) || line.a <= 0 || line.b <= 0 || line.a > kLargestLayoutWidth ||
        line.b > kLargestLayoutHeight)
      return bad("expected a width and a height of 1 to " + std::to_string(kLargestLayoutWidth));
  } else if (word == "cancel" || word == "stats" || word == "quit" || word == "undo" || word == "redo" ||
             word == "notice") {
    if (!rest.empty()) return bad("unexpected arguments");
    line.kind = word == "cancel"  ? Kind::Cancel
                : word == "stats" ? Kind::Stats
                : word == "quit"  ? Kind::Quit
                : word == "undo"  ? Kind::Undo
                : word == "redo"  ? Kind::Redo
                                  : Kind::Notice;
  } else if (word == "drop") {
    // "drop shift PATH" holds Shift; the rest of the line is the path.
    line.kind = Kind::Drop;
    line.text = rest;
    // "drop shift a.obj" gives the path "a.obj" with Shift held. The trimmed "drop shift" has no
    // blank after the word, so it does not match and drops a file called "shift".
    if (rest.rfind("shift ", 0) == 0 && !Trim(rest.substr(6)).empty()) {
      line.b = platform::kShiftHeld;
      line.text = Trim(rest.substr(6));
    }
    if (line.text.empty()) return bad("expected a path");
  } else {
    return bad("unknown command");
  }
  result.line = line;
  return result;
}

// Stops at the first bad line and returns the lines read so far, so the caller has to look at
// error before using the script. error is written only on failure and must be empty on entry.
Script Script::FromText(const std::string& text, std::string& error) {
  Script script;
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // The number goes up for blank and comment lines too, so messages give the line's place in the
    // script's text.
    ParsedLine parsed = ParseScriptLine(raw, ++number);
    if (!parsed.error.empty()) {
      error = parsed.error;
      return script;
    }
    if (parsed.line) script.lines_.push_back(*parsed.line);
  }
  return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the script file " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  Script script = FromText(text.str(), error);
  // FromText reports through error alone, hence the test of the text here. Anything left in it by
  // the caller would make a good script look bad.
  if (!error.empty()) error = path + ": " + error;
  if (!error.empty()) return std::nullopt;
  return script;
}

// The number printed is the line's place in the script text, not its index in lines_, which leaves
// out blank lines.
void Script::Fail(System& system, const ScriptLine& line, const std::string& why) {
  std::fprintf(stderr, "varnel: script line %d: %s\n", line.number, why.c_str());
  ShutDown(system, kExitBadInput);
}

// Carries out one line and tells Feed whether to stop. True means that messages were posted or
// frames have to pass before the next line may run; false means that the line is finished and Feed
// may take the next one in the same call.
bool Script::Run(System& system, const ScriptLine& line) {
  using platform::MessageKind;
  platform::Platform& platform = system.platform;
  switch (line.kind) {
    case Kind::Key: {
      platform::Message m{MessageKind::KeyDown};
      m.key = static_cast<std::uint32_t>(line.a);
      m.modifiers = static_cast<std::uint8_t>(line.b);
      platform.PostMessage(m);
      return true;
    }
    case Kind::Quit: {
      platform::Message m{MessageKind::KeyDown};
      m.key = vk::kEscape;
      platform.PostMessage(m);
      return true;
    }
    case Kind::Undo:
    case Kind::Redo: {
      // The keys Ctrl+Z and Ctrl+Y.
      platform::Message m{MessageKind::KeyDown};
      m.key = vk::Letter(line.kind == Kind::Undo ? 'Z' : 'Y');
      m.modifiers = platform::kCtrlHeld;
      platform.PostMessage(m);
      return true;
    }
    case Kind::Drop: {
      platform::Message m{MessageKind::Drop};
      m.path = line.text;
      m.modifiers = static_cast<std::uint8_t>(line.b);
      platform.PostMessage(m);
      return true;
    }
    case Kind::Press: {
      const ControlButton* b = system.panel.FindByLabel(line.text);
      if (!b) Fail(system, line, "no button labelled \"" + line.text + "\"");
      // The centres of the panel's rectangles, in window pixels at the layout's scale.
      const int scale = system.layout.scale;
      if (ControlPanel::PageOf(b->id) != system.panel.page) {
        // A button of the other page: the page tab first, as a user would.
        const int tx = system.layout.view_width + scale * ((kPageTabLeft + kPageTabRight) / 2);
        const int ty = scale * ((kPageTabTop + kPageTabBottom) / 2);
        // Queued ahead of the button's own press and release, so the page has changed by the time
        // those are handled.
        platform.PostMessage(Mouse(MessageKind::LeftDown, tx, ty));
        platform.PostMessage(Mouse(MessageKind::LeftUp, tx, ty));
      }
      // The panel begins at the right edge of the view, and the button's rectangle is in unscaled
      // panel units. With a view 1000 wide, scale 2 and a button from 10 to 60, the centre is 35
      // and x is 1000 + 70 = 1070.
      const int x = system.layout.view_width + scale * ((b->left + b->right) / 2);
      const int y = scale * ((b->top + b->bottom) / 2);
      // Press and release go to the same point, because a button advances only when it is released
      // where it was pressed.
      platform.PostMessage(Mouse(MessageKind::LeftDown, x, y));
      platform.PostMessage(Mouse(MessageKind::LeftUp, x, y));
      return true;
    }
    case Kind::Click:
    case Kind::RightClick: {
      const bool left = line.kind == Kind::Click;
      platform.PostMessage(Mouse(left ? MessageKind::LeftDown : MessageKind::RightDown, line.a, line.b));
      platform.PostMessage(Mouse(left ? MessageKind::LeftUp : MessageKind::RightUp, line.a, line.b));
      return true;
    }
    case Kind::Down: platform.PostMessage(Mouse(MessageKind::LeftDown, line.a, line.b)); return true;
    case Kind::Move: platform.PostMessage(Mouse(MessageKind::MouseMove, line.a, line.b)); return true;
    case Kind::Up: platform.PostMessage(Mouse(MessageKind::LeftUp, line.a, line.b)); return true;
    case Kind::RightDown: platform.PostMessage(Mouse(MessageKind::RightDown, line.a, line.b)); return true;
    case Kind::RightUp: platform.PostMessage(Mouse(MessageKind::RightUp, line.a, line.b)); return true;
    case Kind::Size: platform.PostMessage(Mouse(MessageKind::Size, line.a, line.b)); return true;
    case Kind::Frames:
      frames_left_ = line.a;
      // "frames 0" has nothing to wait for and lets Feed go straight on to the next line.
      return line.a > 0;
    case Kind::Open:
    case Kind::Cancel:
      // The answer is queued without a message and Feed goes on at once, so it is in place before
      // the next line's messages are posted. "cancel" queues an answer without a path.
      platform.QueueFileAnswer(line.kind == Kind::Open ? std::optional<std::string>(line.text) : std::nullopt);
      return false;
    case Kind::Screenshot: {
      // A relative path goes into the output folder.
      const std::string path = OutputPath(system.output, line.text);
      if (!platform::WritePng(platform.Surface(), path)) Fail(system, line, "cannot write the screenshot " + path);
      RecordWritten(system.output, path);
      return false;
    }
    case Kind::Save: {
      // SaveObjectTo records the written file itself, so unlike the screenshot case nothing is
      // recorded here.
      const std::string why = SaveObjectTo(system, line.text);
      if (!why.empty()) Fail(system, line, "cannot save " + OutputPath(system.output, line.text) + ": " + why);
      return false;
    }
    case Kind::Notice:
      // Reads last_notice() because notice() is emptied once its frames are over, which may have
      // happened before this line runs.
      std::printf("notice=%s\n", system.progress.last_notice().c_str());
      std::fflush(stdout);
      return false;
    case Kind::Stats: {
      if (line.a == 1) {
        std::printf("%s\n", StatisticsJson(system).c_str());
        std::fflush(stdout);
        return false;
      }
      const std::vector<StatisticsText> block = StatisticsBlock(system);
      // The block is read as pairs, two texts to a printed line. The bound i + 1 keeps the second
      // one inside the block, so a last text without a partner is not printed.
      for (std::size_t i = 0; i + 1 < block.size(); i += 2)
        std::printf("%s %s\n", block[i].text.c_str(), block[i + 1].text.c_str());
      // The report's lines follow only if the mesh has been measured and the result is still held.
      if (system.report)
        for (const auto& [label, value] : ReportLines(*system.report)) std::printf("%s %s\n", label.c_str(), value.c_str());
      std::fflush(stdout);
      return false;
    }
    case Kind::State: {
      const ControlButton* b = system.panel.FindByLabel(line.text);
      if (!b) Fail(system, line, "no button labelled \"" + line.text + "\"");
      const std::string_view label = system.panel.StateLabel(static_cast<Button>(b->id));
      const bool blank = label.empty();
      // A button without a text for its state prints the state's number instead, such as LABEL=2.
      std::printf("%s=%s\n", line.text.c_str(), blank ? std::to_string(b->state).c_str() : std::string(label).c_str());
      std::fflush(stdout);
      return false;
    }
  }
  return false;
}

// Moves the script on by at most one waiting line per call. Lines that finish at once run one
// after another until a line has to wait or the script ends.
void Script::Feed(System& system) {
  // A pending message holds everything back, so the messages of one line are taken from the queue
  // before the next line runs. Such a call does not count as one of the frames waited for either.
  if (system.platform.PeekMessage()) return;
  if (frames_left_ > 0) {
    --frames_left_;
    return;
  }
  while (next_ < lines_.size()) {
    // next_ moves on before the line runs, so no line is run twice.
    const ScriptLine& line = lines_[next_++];
    if (Run(system, line)) {
      // The call that reads the line counts as its first frame. "frames 3" leaves 2 here, the next
      // two calls bring that to 0, and the call after them runs the following line.
      if (line.kind == Kind::Frames) --frames_left_;
      return;
    }
  }
  if (!ended_) {
    // Set before the quit is posted, so that later calls, which still arrive here with no lines
    // left, do not post it again.
    ended_ = true;
    if (quit_at_end_) system.platform.PostQuit(0);
  }
}

}  // namespace varnel::app
