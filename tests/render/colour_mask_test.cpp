// The overlays of one colour drawn through a byte mask of the view: the colouring reads the mask
// only once every piece of its clear is done, whoever clears it, even when the plan has nothing
// to mark.

#include "render/colour_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/frame_cycle.h"
#include "app/system.h"
#include "render/render_fixture.h"

namespace varnel::render {
namespace {

// A mask an earlier frame left marked everywhere, and a worker slow to clear its piece: it takes
// the first piece before the colouring starts and clears it only once the colouring has returned,
// or after 50 ms (a colouring that waits for the clear cannot return before). Every pixel the
// colouring takes from that piece is a stale one.
TEST(ColourMask, TheColouringWaitsForASlowClear) {
  struct Case {
    const char* name;
    OneColourKind kind;
  };
  // Each kind with no element to mark: the plan has clears and no range to mark.
  const Case cases[] = {{"face normals", OneColourKind::FaceNormals},
                        {"collided edges", OneColourKind::CollidedEdges},
                        {"inside vertices", OneColourKind::InsideVertices}};
  test::TinyView v(640, 480);  // 300 KiB of mask: several pieces, 30 tiles of rows
  const FrameInput frame = app::FrameInputOf(v.s);
  const std::size_t n = frame.planes.Size();
  ASSERT_GT(n, 2 * kMaskClearBytes);
  for (const Case& c : cases) {
    OneColourSource source;
    source.kind = c.kind;
    source.width = frame.planes.width;
    source.height = frame.planes.height;
    platform::Block<std::uint8_t> mask, items;
    std::memset(ScratchFor<std::uint8_t>(mask, frame.memory, n), 1, n);
    std::fill_n(frame.planes.color, n, 0u);
    ColourMaskPlan plan;
    PlanColourMask(frame, source, mask, source.Segments() ? &items : nullptr, plan);
    ASSERT_EQ(plan.ranges, 0u) << c.name;
    ASSERT_EQ(plan.next_clear.fetch_add(1, std::memory_order_relaxed), 0u) << c.name;
    std::atomic<bool> returned{false};
    std::thread slow([&] {
      for (int ms = 0; ms < 50 && !returned.load(std::memory_order_acquire); ++ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::memset(plan.mask, 0, kMaskClearBytes);
      plan.cleared.fetch_add(1, std::memory_order_release);
    });
    FillColourMask(frame, plan);
    returned.store(true, std::memory_order_release);
    slow.join();
    EXPECT_EQ(std::count(frame.planes.color, frame.planes.color + n, source.Colour()), 0) << c.name;
  }
}

}  // namespace
}  // namespace varnel::render
