// The "Memory fail." exit needs no memory: with every allocation refused, as when none is left,
// the failure is raised, caught and reported, and the message is printed and recorded. A program
// of its own, since it replaces the allocation of the whole program to refuse it at will.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/statistics.h"
#include "app/system.h"
#include "support/system_fixture.h"

namespace {

// While set, every operator new fails as it does when no memory is left.
std::atomic<bool> refuse_memory{false};

void* Allocate(std::size_t bytes) {
  if (refuse_memory.load(std::memory_order_relaxed)) throw std::bad_alloc();
  if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace varnel::app {
namespace {

TEST(FatalMemoryError, NeedsNoMemory) {
  test::HeadlessSystem h(640, 480);
  // The refusal is real: nothing can be had while it holds.
  refuse_memory = true;
  bool refused = false;
  try {
    static_cast<void>(new int(1));
  } catch (const std::bad_alloc&) {
    refused = true;
  }
  int code = -1;
  try {
    try {
      throw platform::MemoryFailure();
    } catch (const platform::MemoryFailure&) {
      FatalMemoryError(*h.system);
    }
  } catch (const platform::ProcessExit& exit) {
    code = exit.code;
  } catch (...) {
    code = -2;  // something else escaped: the path needed memory
  }
  refuse_memory = false;
  ASSERT_TRUE(refused);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(h.platform.errors_shown(), std::vector<std::string>{"Memory fail."});
}

}  // namespace
}  // namespace varnel::app
