// Worker threads: the four-way fan-out and the thread pair. Each call returns only when all of
// its work is done; workers write disjoint outputs and take no locks.
#pragma once

#include <cstdint>
#include <functional>

namespace varnel::render {

// A worker routine gets one 32-bit parameter: for a fan-out, the worker index 0..3 ORed with the
// caller's mode bits. It must also work when called directly on the calling thread.
using WorkerRoutine = std::function<void(std::uint32_t)>;

inline constexpr int kNotPinned = -1;

struct PairWorker {
  WorkerRoutine routine;
  std::uint32_t parameter = 0;
  int processor = kNotPinned;  // pinned to this processor of the process's set, when it exists
};

class Workers {
 public:
  Workers();
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // WorkerFanOut: runs the routine on four workers with parameters 0..3 | mode_bits and returns
  // when all four have finished. Called from one thread at a time.
  void FanOut(const WorkerRoutine& routine, std::uint32_t mode_bits);
  // The thread pair: runs both and returns when both have finished.
  void Pair(const PairWorker& a, const PairWorker& b);

 private:
  struct Pool;
  Pool* pool_;
};

}  // namespace varnel::render
