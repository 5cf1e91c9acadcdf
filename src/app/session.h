// One run of the program on one object file (or the dialog's): the backend, a fresh system,
// start-up and the main loop, as `varnel [OPTIONS] [OBJECT_FILE]` runs it. Batch runs make one
// session per file.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "app/script.h"
#include "app/startup.h"

namespace varnel::app {

struct System;

struct SessionOptions {
  bool headless = false;
  std::optional<std::pair<int, int>> size;  // --size; headless default 1920x1080
  StartOptions start;
  std::optional<Script> script;  // a copy of its own: the session consumes it
};

// What a session does when it ends: called with the system as the run left it and the exit
// status, before the system goes (a batch run collects the figures and files here).
using SessionEnd = std::function<void(System&, int)>;

// Runs the session. Without `at_end` the process ends as the program always has (the window
// closed, the status returned to the shell) and the call does not return. With it, the session's
// end (quit, a start-up read error, a failed script line, "Memory fail.") comes back here:
// at_end is called and the status returned; a headless session only.
int RunSession(SessionOptions options, const SessionEnd& at_end = {});

}  // namespace varnel::app
