// Test support for the mesh commands and analyses: a MeshStore with the services they use (the
// allocation path, a progress sink that records what it was told, the worker pool), without a
// whole system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "mesh/mesh_store.h"
#include "platform/services.h"

namespace varnel::test {

// Counts the messages and keeps the last one.
class RecordingProgress final : public platform::ProgressSink {
 public:
  void Message(std::string_view text) override {
    ++shown_;
    last_ = text;
  }
  void Clear() override { ++cleared_; }
  std::size_t shown() const { return shown_; }
  std::size_t cleared() const { return cleared_; }
  const std::string& last() const { return last_; }

 private:
  std::size_t shown_ = 0, cleared_ = 0;
  std::string last_;
};

struct MeshServices {
  platform::Memory memory;
  RecordingProgress progress;
  platform::Workers workers;
  platform::Services services{memory, progress, workers};
  mesh::MeshStore mesh;
};

}  // namespace varnel::test
