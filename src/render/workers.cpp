// Worker threads, created per call and joined before the call returns.

#include "render/workers.h"

#include <array>
#include <thread>

#include "platform/cpu.h"

namespace varnel::render {

// Runs the caller's routines on fresh threads and keeps nothing between calls.
struct Workers::Pool {};

Workers::Workers() : pool_(nullptr) {}
Workers::~Workers() = default;

void Workers::FanOut(const WorkerRoutine& routine, std::uint32_t mode_bits) {
  std::array<std::thread, 4> threads;
  // mode_bits must leave the low two bits clear: 8 gives 8, 9, 10, 11, but 1 would give 1, 1, 3,
  // 3.
  for (std::uint32_t i = 0; i < 4; ++i) threads[i] = std::thread(routine, i | mode_bits);
  for (std::thread& t : threads) t.join();
}

void Workers::Pair(const PairWorker& a, const PairWorker& b) {
  auto run = [](const PairWorker& w) {
    if (w.processor != kNotPinned) platform::PinCurrentThread(static_cast<unsigned>(w.processor));
    w.routine(w.parameter);
  };
  // The references stay valid because both joins come before the return.
  std::thread ta(run, std::cref(a));
  std::thread tb(run, std::cref(b));
  ta.join();
  tb.join();
}

}  // namespace varnel::render
