// The services that mesh commands and analyses use besides the data they work on: the one
// allocation path, progress messages and the worker threads.
#pragma once

#include <string_view>

#include "platform/memory.h"
#include "platform/workers.h"

namespace varnel::platform {

// Where a long operation says what it is doing: one line shown at once while it runs, and
// removed again. The panel's progress strip is the system's one; tests pass a recorder or
// NoProgress.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // ProgressMessage: shows the text at once, replacing the previous message.
  virtual void Message(std::string_view text) = 0;
  // ClearProgress: removes the message.
  virtual void Clear() = 0;
};

// A sink that shows nothing.
class NoProgress final : public ProgressSink {
 public:
  void Message(std::string_view) override {}
  void Clear() override {}
};

struct Services {
  Memory& memory;
  ProgressSink& progress;
  platform::Workers& workers;
};

}  // namespace varnel::platform
