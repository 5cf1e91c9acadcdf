// Test support: the Services of a mesh command without a whole system, with the progress
// messages recorded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace varnel::test {

// Records every message shown, and how often the strip was cleared.
class RecordingProgress final : public ProgressSink {
 public:
  void Message(std::string_view text) override { messages.emplace_back(text); }
  void Clear() override { ++clears; }
  std::vector<std::string> messages;
  int clears = 0;
};

struct TestServices {
  Memory memory;
  RecordingProgress progress;
  platform::Workers workers;
  Services services{memory, progress, workers};
};

}  // namespace varnel::test
