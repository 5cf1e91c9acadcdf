// Batch runs: `varnel --headless --script S --out DIR [--json] FILE...` runs the session once per
// file, each in a process of its own forked from a parent that holds no system (so each starts as
// if the program had been started on that file alone, and a run that crashes takes no other
// with it), its outputs in a folder of its own under DIR, and with --json one JSON line per file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"

namespace varnel::app {

// How one file's run ended.
enum class RunStatus : std::uint8_t {
  Ok,           // the script ran to its end (or its quit)
  Unreadable,   // the object file could not be used (the start-up read error)
  ScriptError,  // a script line could not be carried out
  Memory,       // "Memory fail.", a start-up object past the budget, or a command or load refused
                // for want of memory (nothing changed)
  Crashed,      // the run ended by a signal or with a status the program never gives
  OutputError,  // the file's output folder could not be made
};

// "ok", "unreadable", "script error", "memory", "crashed", "output error".
std::string_view RunStatusName(RunStatus status);
// The status of a run from its wait status (waitpid).
RunStatus RunStatusOfWait(int wait_status);

// The name of a file's output folder: the last component of its path ("torus.3ds"); "object"
// for a path that has none ("", "/", "dir/", ".", "..").
std::string FolderNameOf(const std::string& file);
// Makes DIR/NAME, or when that exists DIR/NAME-2, DIR/NAME-3 ... , and returns the one made.
// The name is claimed by mkdir itself, so two files of one name, or two batches sharing DIR at
// the same time, never share a folder and nothing is overwritten. Nothing, with the reason in
// error, when no folder can be made.
std::optional<std::string> ClaimFolder(const std::string& out, const std::string& name, std::string& error);

// Runs the session once per file, in order, each with the file as its object and its claimed
// folder as its output folder. With json, prints for each file one line: {"file", "status", the
// statistics members (see AddStatisticsMembers), "files" (the paths written), "memory_refusals"
// (the commands and loads refused for want of memory; any makes the status "memory"), "folder",
// "seconds", and "output" (what the script printed, when it printed anything)}; without, the
// runs print to standard output as single runs do. Returns kExitOk when every file's status is
// ok, kExitSomeFilesFailed otherwise (every file is run whatever the others did).
int RunBatch(const SessionOptions& session, const std::vector<std::string>& files, const std::string& out, bool json);

}  // namespace varnel::app
