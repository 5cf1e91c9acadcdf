// Scripts: one command per line fed to the main loop after start-up (messages, file-dialog
// answers, frames without messages, screenshots, saves, statistics and button states).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel::app {

struct System;

struct ScriptLine {
  enum class Kind : std::uint8_t {
    Key, Press, Click, RightClick, Down, Move, Up, RightDown, RightUp, Frames, Open, Cancel, Size,
    Screenshot, Stats, State, Quit, Undo, Redo, Drop, Save, Notice,
  };
  int number = 0;  // line number in the file, from 1
  Kind kind = Kind::Quit;
  std::int32_t a = 0, b = 0;  // key code and modifiers, coordinates, sizes, a frame count; Stats: 1 for JSON
  std::string text;           // a label or a path (for Drop, b holds the modifier keys)
};

// A parsed script line, or an error text naming what is wrong.
struct ParsedLine {
  std::optional<ScriptLine> line;  // nothing for a blank or comment line
  std::string error;
};
ParsedLine ParseScriptLine(const std::string& text, int number);

// The virtual-key code for a key name (F1..F12, TAB, SPACE, PAUSE, ESCAPE, UP, ADD, SUBTRACT,
// A..Z, 0xNN); nothing for an unknown name.
std::optional<std::uint32_t> KeyCodeFromName(const std::string& name);

class Script {
 public:
  // Parses the whole text; on a bad line, error names the line and lines stays incomplete.
  static Script FromText(const std::string& text, std::string& error);
  // Reads and parses a file; the error names the file or the line.
  static std::optional<Script> Load(const std::string& path, std::string& error);

  // When set (headless), the end of the script posts the quit message.
  void SetQuitAtEnd(bool quit) { quit_at_end_ = quit; }
  bool finished() const { return next_ >= lines_.size() && frames_left_ == 0; }
  const std::vector<ScriptLine>& lines() const { return lines_; }

  // Called once per main-loop pass: while no message waits, runs lines until one queues a
  // message or asks for frames without messages. A line that cannot be carried out (no such
  // button, a screenshot or a save that cannot be written) ends the process with status 2.
  void Feed(System& system);

 private:
  // Runs one line; true when the line leaves the loop something to do (a message or frames).
  bool Run(System& system, const ScriptLine& line);
  [[noreturn]] void Fail(System& system, const ScriptLine& line, const std::string& why);

  std::vector<ScriptLine> lines_;
  std::size_t next_ = 0;
  std::int64_t frames_left_ = 0;
  bool quit_at_end_ = false;
  bool ended_ = false;
};

}  // namespace varnel::app
