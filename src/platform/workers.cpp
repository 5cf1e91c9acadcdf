// Worker threads: a persistent pool behind the fan-out, the thread pair and the spread.

#include "platform/workers.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/cpu.h"

namespace varnel::platform {

namespace {

// Slots 0..3 run fan-out workers and unpinned pair workers; slots 4 and 5 run pinned pair
// workers, so that a pin never sticks to a thread that later runs unpinned work; the slots from
// 6 on run the spread's workers beyond the first four (started only when a spread needs them).
constexpr int kFirstPinnedSlot = 4;
constexpr int kFirstSpreadSlot = 6;
constexpr int kSlotCount = kFirstSpreadSlot + static_cast<int>(kMaxSpreadWorkers) - kFanOutWorkers;
// The job of a spread that the calling thread runs itself.
constexpr int kCaller = -1;

// How long a thread that has finished its work keeps looking for the next before it sleeps, and
// how long a caller looks for its workers' end before it sleeps: a frame's stages follow one
// another within microseconds, and waking a sleeping thread costs tens of them (far more on a
// virtual machine), while a look lasting this long costs nothing that matters once the frame ends.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(200);
constexpr auto kPauseOnly = std::chrono::microseconds(5);

// Waits until value differs from `seen`: first looking for kSpinBeforeSleep, then asleep, with
// `sleeping` set while asleep so that the writer knows to wake it. Returns the new value.
std::uint32_t AwaitChange(const std::atomic<std::uint32_t>& value, std::uint32_t seen, std::atomic<bool>& sleeping) {
  std::uint32_t now = value.load(std::memory_order_acquire);
  if (now != seen) return now;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1;; ++i) {
    _mm_pause();
    now = value.load(std::memory_order_acquire);
    if (now != seen) return now;
    if (i % 64 != 0) continue;
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited > kSpinBeforeSleep) break;
    // Past the first microseconds, the processor goes to whatever else is ready to run on it
    // between looks: on a busy machine that may be the very worker being waited for.
    if (waited > kPauseOnly) std::this_thread::yield();
  }
  for (;;) {
    // Either the writer sees `sleeping` and wakes this thread, or this thread sees the new value.
    sleeping.store(true, std::memory_order_seq_cst);
    now = value.load(std::memory_order_seq_cst);
    if (now == seen) value.wait(seen, std::memory_order_acquire);
    sleeping.store(false, std::memory_order_relaxed);
    now = value.load(std::memory_order_acquire);
    if (now != seen) return now;
  }
}

// The writer's side of AwaitChange: the value changed (by a seq_cst write), the waiter woken
// when it may sleep.
void Wake(std::atomic<std::uint32_t>& value, const std::atomic<bool>& sleeping) {
  if (sleeping.load(std::memory_order_seq_cst)) value.notify_all();
}

// Set on the pool's own threads: a fan-out or pair started there runs inline instead of
// waiting for threads that may be busy running the caller.
thread_local bool tls_in_worker = false;

}  // namespace

struct Workers::Pool {
  struct alignas(64) Slot {  // a line each: a thread waiting on its word shares it with no other slot
    std::thread thread;
    bool started = false;
    bool failed = false;  // the thread could not be started; its work runs inline
    std::atomic<std::uint32_t> generation{0};
    std::atomic<bool> sleeping{false};  // the thread sleeps on generation (AwaitChange)
    const WorkerRoutine* routine = nullptr;
    std::uint32_t parameter = 0;
    int processor = kNotPinned;
    int pinned_to = kNotPinned;  // pinned-slot threads only: the processor they are pinned to
    std::exception_ptr error;
  };

  std::array<Slot, kSlotCount> slots;
  std::atomic<std::uint32_t> pending{0};
  // The sleeping threads of the current call, woken as a tree: the caller wakes the first few, and
  // each thread woken wakes a few more before its work, so that no one thread makes every wake-up
  // (each costs microseconds; many, one after the other, add up to a frame stage's time).
  std::array<Slot*, kSlotCount> to_wake{};
  std::atomic<std::uint32_t> to_wake_count{0};  // published once the list is whole
  std::atomic<std::uint32_t> next_wake{0};
  std::atomic<bool> caller_sleeping{false};  // the caller sleeps on pending
  std::atomic<bool> stopping{false};

  ~Pool() {
    stopping.store(true, std::memory_order_release);
    for (Slot& s : slots) {
      if (!s.started) continue;
      s.generation.fetch_add(1, std::memory_order_seq_cst);
      s.generation.notify_all();
      s.thread.join();
    }
  }

  void Loop(Slot& s) {
    tls_in_worker = true;
    std::uint32_t seen = 0;
    for (;;) {
      seen = AwaitChange(s.generation, seen, s.sleeping);
      if (stopping.load(std::memory_order_acquire)) return;
      WakeSome(kWakesEach);
      if (s.processor != kNotPinned && s.processor != s.pinned_to) {
        platform::PinCurrentThread(static_cast<unsigned>(s.processor));
        s.pinned_to = s.processor;
      }
      try {
        (*s.routine)(s.parameter);
      } catch (...) {
        s.error = std::current_exception();
      }
      // The release here and the caller's acquire make the routine's writes visible to it.
      if (pending.fetch_sub(1, std::memory_order_seq_cst) == 1) Wake(pending, caller_sleeping);
    }
  }

  // Wakes up to `count` of the current call's sleeping threads not yet woken.
  static constexpr std::uint32_t kWakesEach = 2;
  // An entry is taken only while it lies within the published list, so a thread woken before the
  // list is whole takes none and leaves them all to the others.
  void WakeSome(std::uint32_t count) {
    for (std::uint32_t k = 0; k < count; ++k) {
      std::uint32_t i = next_wake.load(std::memory_order_relaxed);
      do {
        if (i >= to_wake_count.load(std::memory_order_acquire)) return;
      } while (!next_wake.compare_exchange_weak(i, i + 1, std::memory_order_acq_rel));
      to_wake[i]->generation.notify_all();
    }
  }

  bool EnsureStarted(Slot& s) {
    if (s.started) return true;
    if (s.failed) return false;
    try {
      s.thread = std::thread([this, &s] { Loop(s); });
      s.started = true;
    } catch (const std::system_error&) {
      s.failed = true;
    }
    return s.started;
  }

  struct Job {
    int slot;  // kCaller: run on the calling thread
    const WorkerRoutine* routine;
    std::uint32_t parameter;
    int processor;
  };

  // Runs the jobs with at most `cap` of them at once (0: no cap) and returns when all have
  // finished; rethrows the first error.
  void Run(const Job* jobs, std::size_t count, std::uint32_t cap) {
    if (cap == 0 || count <= cap) {
      RunAtOnce(jobs, count);
      return;
    }
    // Lane l runs jobs l, l + cap, l + 2 cap ... one after the other, on the thread of job l; a
    // job's error does not stop the lane's others, as it stops no other worker.
    const WorkerRoutine lane = [&](std::uint32_t l) {
      std::exception_ptr lane_error;
      for (std::size_t i = l; i < count; i += cap) {
        try {
          (*jobs[i].routine)(jobs[i].parameter);
        } catch (...) {
          if (!lane_error) lane_error = std::current_exception();
        }
      }
      if (lane_error) std::rethrow_exception(lane_error);
    };
    std::array<Job, kSlotCount> lanes;
    for (std::uint32_t l = 0; l < cap; ++l) lanes[l] = {jobs[l].slot, &lane, l, jobs[l].processor};
    RunAtOnce(lanes.data(), cap);
  }

  // Runs every job at once and returns when all have finished; rethrows the first error.
  void RunAtOnce(const Job* jobs, std::size_t count) {
    std::array<bool, kSlotCount> threaded{};
    int started = 0;
    for (std::size_t i = 0; i < count; ++i) {
      threaded[i] = jobs[i].slot != kCaller && EnsureStarted(slots[static_cast<std::size_t>(jobs[i].slot)]);
      started += threaded[i];
    }
    pending.store(static_cast<std::uint32_t>(started), std::memory_order_relaxed);
    // Every thread's job is set and its generation moved before any is woken: a woken thread may
    // wake any other. Either a thread sees its new generation, or it sleeps and is listed.
    to_wake_count.store(0, std::memory_order_relaxed);
    next_wake.store(0, std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) {
      if (!threaded[i]) continue;
      Slot& s = slots[static_cast<std::size_t>(jobs[i].slot)];
      s.routine = jobs[i].routine;
      s.parameter = jobs[i].parameter;
      s.processor = jobs[i].processor;
      s.error = nullptr;
    }
    for (std::size_t i = 0; i < count; ++i)
      if (threaded[i]) slots[static_cast<std::size_t>(jobs[i].slot)].generation.fetch_add(1, std::memory_order_seq_cst);
    std::uint32_t sleepers = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!threaded[i]) continue;
      Slot& s = slots[static_cast<std::size_t>(jobs[i].slot)];
      if (s.sleeping.load(std::memory_order_seq_cst)) to_wake[sleepers++] = &s;
    }
    to_wake_count.store(sleepers, std::memory_order_release);
    WakeSome(kWakesEach);
    std::exception_ptr first_error;
    // The caller's own work, and work whose thread could not be started, runs here while the
    // others run; as a worker would, so that a fan-out inside it runs inline rather than asking
    // for the threads that are running this one's other jobs.
    tls_in_worker = true;
    for (std::size_t i = 0; i < count; ++i) {
      if (threaded[i]) continue;
      try {
        (*jobs[i].routine)(jobs[i].parameter);
      } catch (...) {
        if (!first_error) first_error = std::current_exception();
      }
    }
    tls_in_worker = false;
    // Whoever is still asleep once the caller's own work is done is woken here.
    WakeSome(kSlotCount);
    for (std::uint32_t p = pending.load(std::memory_order_acquire); p != 0;)
      p = AwaitChange(pending, p, caller_sleeping);
    for (std::size_t i = 0; i < count; ++i) {
      if (!threaded[i]) continue;
      Slot& s = slots[static_cast<std::size_t>(jobs[i].slot)];
      if (s.error && !first_error) first_error = s.error;
      s.error = nullptr;
    }
    if (first_error) std::rethrow_exception(first_error);
  }
};

Workers::Workers() : pool_(nullptr) {}

void Workers::SetThreadCap(std::optional<std::uint32_t> cap) { cap_ = cap ? std::max<std::uint32_t>(*cap, 1) : 0; }

std::uint32_t Workers::Threads() const { return cap_ != 0 ? cap_ : ProcessorCount(); }

Workers::~Workers() { delete pool_; }

void Workers::FanOut(const WorkerRoutine& routine, std::uint32_t mode_bits) {
  if (tls_in_worker) {
    for (std::uint32_t i = 0; i < kFanOutWorkers; ++i) routine(i | mode_bits);
    return;
  }
  if (!pool_) pool_ = new Pool;
  std::array<Pool::Job, kFanOutWorkers> jobs;
  for (int i = 0; i < kFanOutWorkers; ++i)
    jobs[static_cast<std::size_t>(i)] = {i, &routine, static_cast<std::uint32_t>(i) | mode_bits, kNotPinned};
  pool_->Run(jobs.data(), jobs.size(), cap_);
}

void Workers::Pair(const PairWorker& a, const PairWorker& b) {
  if (tls_in_worker) {
    a.routine(a.parameter);
    b.routine(b.parameter);
    return;
  }
  if (!pool_) pool_ = new Pool;
  // A pinned worker takes a pinned slot (A the first, B the second); an unpinned one a fan-out slot.
  auto slot_for = [](const PairWorker& w, int index) {
    return w.processor != kNotPinned ? kFirstPinnedSlot + index : index;
  };
  const std::array<Pool::Job, 2> jobs = {
      {{slot_for(a, 0), &a.routine, a.parameter, a.processor}, {slot_for(b, 1), &b.routine, b.parameter, b.processor}}};
  pool_->Run(jobs.data(), jobs.size(), cap_);
}

void Workers::Spread(const WorkerRoutine& routine, std::uint32_t count) {
  count = std::clamp<std::uint32_t>(count, 1, kMaxSpreadWorkers);
  if (tls_in_worker) {
    for (std::uint32_t i = 0; i < count; ++i) routine(i);
    return;
  }
  if (!pool_) pool_ = new Pool;
  std::array<Pool::Job, kMaxSpreadWorkers> jobs;
  // Worker 0 is the calling thread, which would otherwise only wait: it starts at once, while
  // the others are still being woken. The next four are the fan-out's threads, the likeliest to
  // be awake (a frame's stages mostly run on them).
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto k = static_cast<int>(i);
    const int slot = i == 0 ? kCaller : k <= kFanOutWorkers ? k - 1 : kFirstSpreadSlot + k - 1 - kFanOutWorkers;
    jobs[i] = {slot, &routine, i, kNotPinned};
  }
  pool_->Run(jobs.data(), count, cap_);
}

BackgroundJob::~BackgroundJob() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundJob::Start(std::function<void()> routine, bool own_thread) {
  Join();
  error_ = nullptr;
  auto run = [this, routine = std::move(routine)] {
    try {
      routine();
    } catch (...) {
      error_ = std::current_exception();
    }
  };
  if (!own_thread) {
    run();
    return;
  }
  try {
    thread_ = std::thread(run);
  } catch (const std::system_error&) {
    run();
  }
}

void BackgroundJob::Join() {
  if (thread_.joinable()) thread_.join();
  if (std::exception_ptr error = std::exchange(error_, nullptr)) std::rethrow_exception(error);
}

}  // namespace varnel::platform
