// Worker threads: the four-way fan-out, the thread pair and the spread over every processor.
// Each call returns only when all of its work is done; workers write disjoint outputs and take
// no locks.
//
// The threads are a small persistent pool, started on first use: four unpinned threads serve
// the fan-out and unpinned pair workers, two more serve pinned pair workers (so that pinning the
// geometry pair never leaves a rasteriser thread tied to one processor), and a spread wider than
// four starts threads of its own beside the fan-out's. A thread done with its work looks for the
// next for a fraction of a millisecond before it sleeps (a frame's calls follow one another
// closely), and the threads of a call that sleep are woken by each other, a few each.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

namespace varnel::platform {

// A worker routine gets one 32-bit parameter: for a fan-out, the worker index 0..3 ORed with the
// caller's mode bits. It must also work when called directly on the calling thread.
using WorkerRoutine = std::function<void(std::uint32_t)>;

inline constexpr int kNotPinned = -1;
inline constexpr int kFanOutWorkers = 4;
// The most workers one Spread runs.
inline constexpr std::uint32_t kMaxSpreadWorkers = 16;

// Where fan-out worker i's share of count elements begins (i = kFanOutWorkers: where the last
// share ends); worker i takes FanOutShare(count, i) .. FanOutShare(count, i + 1) - 1.
constexpr std::uint32_t FanOutShare(std::uint32_t count, std::uint32_t i) {
  return static_cast<std::uint32_t>(std::uint64_t{count} * i / kFanOutWorkers);
}

struct PairWorker {
  WorkerRoutine routine;
  std::uint32_t parameter = 0;
  // Pinned to this processor of the process's affinity set (0 = the first one it may use), when
  // that processor exists; kNotPinned leaves the scheduler free.
  int processor = kNotPinned;
};

class Workers {
 public:
  Workers();
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // WorkerFanOut: runs the routine on four workers with parameters 0 | mode_bits .. 3 | mode_bits
  // and returns when all four have finished; their writes are then visible to the caller.
  // Called from one thread at a time. Called from inside a worker (a nested fan-out), or when a
  // thread cannot be started, the routines run one after the other on the calling thread.
  // If a routine throws, the first exception is rethrown here after every worker has finished.
  void FanOut(const WorkerRoutine& routine, std::uint32_t mode_bits);
  // The thread pair: runs a and b at the same time and returns when both have finished; same
  // rules as FanOut for nesting and exceptions.
  void Pair(const PairWorker& a, const PairWorker& b);
  // Caps the threads that run workers at once (--threads): with a cap below a call's worker
  // count, the workers share that many threads, each taking its workers in turn (the results are
  // the same: workers write disjoint outputs). Nothing (the default) runs every worker on a thread
  // of its own, as the calls describe. Set from the main thread, between calls.
  void SetThreadCap(std::optional<std::uint32_t> cap);
  // The workers a pass that spreads over every processor asks for: the cap when set, else the
  // processors of the process's affinity mask. The one source of the system's processor count.
  std::uint32_t Threads() const;
  // The cap, when one is set.
  std::optional<std::uint32_t> ThreadCap() const { return cap_ != 0 ? std::optional(cap_) : std::nullopt; }

  // The fan-out over `count` workers (1 .. kMaxSpreadWorkers; other counts are held to that
  // range), with parameters 0 .. count - 1, for the passes that use every processor: worker 0
  // is the calling thread, workers 1 to 4 the fan-out's four threads, and any more threads of
  // their own.
  // Same rules as FanOut for nesting and exceptions.
  void Spread(const WorkerRoutine& routine, std::uint32_t count);

 private:
  struct Pool;
  Pool* pool_;
  std::uint32_t cap_ = 0;  // 0: no cap
};

// A job beside the calling thread, for start-up work that shares nothing with what the caller
// does meanwhile: Start runs the routine on a thread of its own and returns at once; Join waits
// for it and rethrows what it threw. A job still running is joined by the destructor. When no
// thread can be started, or own_thread is false (a thread cap leaves no room beside the caller),
// Start runs the routine on the calling thread before it returns.
class BackgroundJob {
 public:
  BackgroundJob() = default;
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  void Start(std::function<void()> routine, bool own_thread = true);
  void Join();

 private:
  std::thread thread_;
  std::exception_ptr error_;
};

}  // namespace varnel::platform
