// The worker pool: fan-out parameters, completion, pinning, nesting and errors.

#include "platform/workers.h"

#include "platform/cpu.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace varnel::platform {
namespace {

TEST(Workers, FanOutPassesEachIndexOnceWithTheModeBitsAndWaits) {
  Workers workers;
  for (const std::uint32_t bits : {0u, 0x80000000u, 0x00F00000u}) {
    std::array<std::atomic<int>, 4> seen{};
    std::array<std::uint32_t, 4> parameter{};
    workers.FanOut(
        [&](std::uint32_t p) {
          const std::uint32_t i = p & 3u;
          parameter[i] = p;
          ++seen[i];
        },
        bits);
    for (std::uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(seen[i].load(), 1) << i;
      EXPECT_EQ(parameter[i], i | bits) << i;  // written by the worker, visible on return
    }
  }
}

// The first processor the process may use.
int FirstAllowedProcessor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) return cpu;
  return -1;
}

TEST(Workers, PairRunsBothAndPinsToTheRequestedProcessor) {
  Workers workers;
  int cpu_a = -2, ran_b = 0;
  workers.Pair({[&](std::uint32_t) { cpu_a = sched_getcpu(); }, 0, 0},
               {[&](std::uint32_t p) { ran_b = static_cast<int>(p); }, 7, kNotPinned});
  EXPECT_EQ(cpu_a, FirstAllowedProcessor());
  EXPECT_EQ(ran_b, 7);
  // A processor the process does not have: the pin has no effect and both still complete.
  std::atomic<int> done{0};  // both workers count: a plain int would race
  workers.Pair({[&](std::uint32_t) { ++done; }, 0, 100000}, {[&](std::uint32_t) { ++done; }, 0, 100001});
  EXPECT_EQ(done, 2);
  // The pinned workers do not serve the fan-out: fan-out threads are never pinned by a pair.
  std::atomic<int> runs{0};
  workers.FanOut([&](std::uint32_t) { ++runs; }, 0);
  EXPECT_EQ(runs.load(), 4);
}

// A background job runs beside the caller (it waits here for the caller's signal, so it must be
// on a thread of its own), Join waits for it and passes its error on, and a job left running is
// joined by the destructor.
TEST(BackgroundJob, RunsBesideTheCallerAndJoinPassesItsErrorOn) {
  std::atomic<bool> go{false};
  std::atomic<int> done{0};
  {
    BackgroundJob job;
    job.Start([&] {
      while (!go.load()) std::this_thread::yield();
      ++done;
    });
    EXPECT_EQ(done.load(), 0);
    go = true;
    job.Join();
    EXPECT_EQ(done.load(), 1);
    job.Start([] { throw std::runtime_error("job"); });
    EXPECT_THROW(job.Join(), std::runtime_error);
    job.Join();  // the error is passed on once
    job.Start([&] { ++done; });
  }
  EXPECT_EQ(done.load(), 2) << "the destructor waited for the last job";
  // Without a thread of its own (no room under a thread cap) the job runs on the caller, before
  // Start returns, and its error still waits for Join.
  BackgroundJob inline_job;
  std::thread::id ran_on;
  inline_job.Start([&] { ran_on = std::this_thread::get_id(); }, false);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  inline_job.Start([] { throw std::runtime_error("inline"); }, false);
  EXPECT_THROW(inline_job.Join(), std::runtime_error);
}

TEST(Workers, NestedCallsRunInlineAndErrorsReachTheCaller) {
  Workers workers;
  std::atomic<int> inner{0};
  workers.FanOut([&](std::uint32_t) { workers.FanOut([&](std::uint32_t) { ++inner; }, 0); }, 0);
  EXPECT_EQ(inner.load(), 16);
  std::atomic<int> finished{0};
  EXPECT_THROW(workers.FanOut(
                   [&](std::uint32_t p) {
                     if (p == 2) throw std::runtime_error("worker 2");
                     ++finished;
                   },
                   0),
               std::runtime_error);
  EXPECT_EQ(finished.load(), 3);  // the others ran to the end before the error was passed on
  // The pool is still usable afterwards.
  std::atomic<int> again{0};
  workers.FanOut([&](std::uint32_t) { ++again; }, 0);
  EXPECT_EQ(again.load(), 4);
}

}  // namespace
}  // namespace varnel::platform

namespace varnel::platform {
namespace {

// Every parameter 0 .. count - 1 runs exactly once, at once: each worker waits until all have
// started, which only returns when they run on threads of their own.
TEST(Workers, SpreadRunsEachWorkerOnceAtOnce) {
  Workers workers;
  for (std::uint32_t count : {1u, 4u, 7u, kMaxSpreadWorkers}) {
    std::vector<std::atomic<int>> runs(count);
    std::atomic<std::uint32_t> started{0};
    workers.Spread(
        [&](std::uint32_t p) {
          ++runs[p];
          ++started;
          while (started.load() < count) std::this_thread::yield();
        },
        count);
    for (std::uint32_t p = 0; p < count; ++p) EXPECT_EQ(runs[p].load(), 1) << count << " " << p;
  }
  // Counts outside the range are held to it.
  std::atomic<int> runs{0};
  workers.Spread([&](std::uint32_t) { ++runs; }, 0);
  EXPECT_EQ(runs.load(), 1);
  runs = 0;
  workers.Spread([&](std::uint32_t) { ++runs; }, 1000);
  EXPECT_EQ(runs.load(), static_cast<int>(kMaxSpreadWorkers));
  // Worker 0 is the calling thread; a fan-out inside it runs inline rather than waiting for the
  // threads busy with the spread's other workers, and its error reaches the caller.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> on_caller{0}, inner{0};
  workers.Spread(
      [&](std::uint32_t p) {
        if (std::this_thread::get_id() == caller) on_caller += p == 0 ? 1 : 100;
        if (p == 0) workers.FanOut([&](std::uint32_t) { ++inner; }, 0);
      },
      6);
  EXPECT_EQ(on_caller.load(), 1);
  EXPECT_EQ(inner.load(), 4);
  EXPECT_THROW(workers.Spread([](std::uint32_t p) { if (p == 0) throw std::runtime_error("worker 0"); }, 6),
               std::runtime_error);
  // The fan-out still works after a wide spread.
  runs = 0;
  workers.FanOut([&](std::uint32_t) { ++runs; }, 0);
  EXPECT_EQ(runs.load(), 4);
}

// With a cap, every worker still runs once, but never more of them at once than the cap: each
// worker waits a while for more to join it, so that a call that broke the cap would be seen.
TEST(Workers, ACapLimitsTheWorkersRunningAtOnce) {
  for (const std::uint32_t cap : {1u, 2u, 3u, 5u}) {
    Workers workers;
    workers.SetThreadCap(cap);
    EXPECT_EQ(workers.Threads(), cap);
    std::atomic<std::uint32_t> running{0}, most{0};
    std::vector<std::atomic<int>> runs(kMaxSpreadWorkers);
    const WorkerRoutine worker = [&](std::uint32_t p) {
      ++runs[p & 0xFFu];
      const std::uint32_t now = ++running;
      for (std::uint32_t seen = most.load(); seen < now && !most.compare_exchange_weak(seen, now);) {
      }
      for (int spin = 0; spin < 20000 && running.load() <= cap; ++spin) std::this_thread::yield();
      --running;
    };
    const auto check = [&](const char* call, std::uint32_t count) {
      for (std::uint32_t p = 0; p < count; ++p) EXPECT_EQ(runs[p].exchange(0), 1) << call << " cap " << cap << " " << p;
      EXPECT_LE(most.exchange(0), cap) << call << " cap " << cap;
    };
    workers.FanOut(worker, 0);
    check("fan-out", 4);
    workers.Pair({worker, 0, kNotPinned}, {worker, 1, 0});
    check("pair", 2);
    workers.Spread(worker, kMaxSpreadWorkers);
    check("spread", kMaxSpreadWorkers);
    // An error in one worker leaves the others of its thread running, and reaches the caller.
    std::atomic<int> ran{0};
    EXPECT_THROW(workers.Spread([&](std::uint32_t p) { ++ran; if (p == 0) throw std::runtime_error("0"); }, 9),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 9) << cap;
  }
  // Without a cap, the count is the processors the process may use.
  EXPECT_EQ(Workers().Threads(), ProcessorCount());
  EXPECT_FALSE(Workers().ThreadCap());
}

}  // namespace
}  // namespace varnel::platform
