// The layout rule, the resize and the RenderArena's planes.

#include <gtest/gtest.h>

#include "app/layout.h"
#include "app/render_arena.h"
#include "app/startup.h"
#include "app/system.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

// width and height are the screen size given to the rule. w and h are the window size expected
// back, vw and vh the view left after the panel and bands, and the centre is half the view.
struct LayoutCase {
  const char* name;
  std::uint32_t width, height;
  std::uint16_t w, h, vw, vh;
  std::int32_t centre_x, centre_y;
};

// The cases pin the arithmetic: the width is cut to a multiple of 4, then the view loses 400
// columns and 72 rows. So 1366 x 768 gives a window of 1364 x 768, a view of 964 x 696 and a
// centre of (482, 348).
TEST(LayoutRule, ScreensOfThePanelTable) {
  const LayoutCase cases[] = {
      {"full HD", 1920, 1080, 1920, 1080, 1520, 1008, 760, 504},
      {"width not a multiple of 4", 1366, 768, 1364, 768, 964, 696, 482, 348},
      {"height 1000 cuts the panel", 1280, 1000, 1280, 1000, 880, 928, 440, 464},
  };
  for (const LayoutCase& c : cases) {
    Layout layout;
    ApplyLayoutRule(layout, c.width, c.height);
    EXPECT_EQ(layout.window_width, c.w) << c.name;
    EXPECT_EQ(layout.window_height, c.h) << c.name;
    EXPECT_EQ(layout.view_width, c.vw) << c.name;
    EXPECT_EQ(layout.view_height, c.vh) << c.name;
    EXPECT_EQ(layout.view_centre_x, c.centre_x) << c.name;
    EXPECT_EQ(layout.view_centre_y, c.centre_y) << c.name;
    // The drag limits stop 6 short of the view size: 1514 and 1002 for full HD.
    EXPECT_EQ(layout.drag_max_x, c.vw - 6) << c.name;
    EXPECT_EQ(layout.drag_max_y, c.vh - 6) << c.name;
  }
  Layout full_hd;
  ApplyLayoutRule(full_hd, 1920, 1080);
  EXPECT_EQ(std::size_t{full_hd.view_width} * full_hd.view_height, 1532160u);
  // The panel shows at most 990 rows, fewer than the 1008 of this view; the 928-row view below
  // cuts it to its own height.
  EXPECT_EQ(PanelRowsShown(full_hd), 990);
  Layout short_screen;
  ApplyLayoutRule(short_screen, 1280, 1000);
  EXPECT_EQ(PanelRowsShown(short_screen), 928);
}

TEST(RelayoutView, SmallClientIsRaisedTo440AndHeadersFollow) {
  test::HeadlessSystem h(1920, 1080);
  System& s = *h.system;
  // Planes for 1520 x 1008 are reserved first, so both small views below fit in them.
  ReserveRenderArena(s.arena, s.memory, 1520u * 1008u);
  // A client height of 300 becomes 330 with the top band, raised to 440: VH = 368.
  RelayoutView(s, 1000, 300);
  EXPECT_EQ(s.layout.view_height, 368);
  EXPECT_EQ(s.layout.view_width, 600);
  EXPECT_EQ(s.display.view_header.width, 600);
  // Header heights are the view height negated, the bitmap convention for rows stored top first,
  // so both must follow every resize.
  EXPECT_EQ(s.display.view_header.height, -368);
  EXPECT_EQ(s.display.panel_header.height, -368);
  // The area's second corner lies 7 inside the view: 600 - 7 and 368 - 7.
  EXPECT_FLOAT_EQ(s.view.texture_area_second.x, 593.0f);
  EXPECT_FLOAT_EQ(s.view.texture_area_second.y, 361.0f);
  // A tiny width is raised to 440 too: the view keeps a width of 40.
  RelayoutView(s, 10, 1000);
  EXPECT_EQ(s.layout.view_width, 40);
}

TEST(RelayoutView, ViewLargerThanThePlanesGetsNewPlanes) {
  test::HeadlessSystem h(1920, 1080);
  System& s = *h.system;
  ReserveRenderArena(s.arena, s.memory, 1520u * 1008u);
  // The client of a 1920 x 1080 screen plus the 30-row band gives VH = 1036 > 1008.
  RelayoutView(s, 1920, 1080);
  // 1080 + 30 = 1110, cut to 1108 as a multiple of 4, less 72 is 1036.
  EXPECT_EQ(s.layout.view_height, 1036);
  EXPECT_GE(s.arena.pixels, std::size_t{s.layout.view_width} * s.layout.view_height);
  // The last pixel of every plane of the new view can be written.
  const std::size_t last = std::size_t{s.layout.view_width} * s.layout.view_height - 1;
  s.arena.color_buffer[last] = 1;
  s.arena.pick_buffer[last] = 1;
  // Depth holds four elements per pixel, so the last one is at 4 * last + 3; the other planes are
  // indexed by pixel.
  s.arena.depth_buffer[4 * last + 3] = 1;
  s.arena.shadow_mask[last] = 1;
  s.arena.layer_counts[last] = 1;
  s.arena.aux_buffer[last] = 1;
}

TEST(RenderArena, PlaneSizesAndOrder) {
  platform::Memory memory;
  RenderArena arena;
  const std::size_t n = 1520u * 1008u;
  ReserveRenderArena(arena, memory, n);
  // Only this plane has no slack. Each of the others is its bytes per pixel times (n + 32768):
  // depth, at 16 bytes, gets 16 * 32768 = 524288 extra.
  EXPECT_EQ(arena.handle_map_bytes, n / 4);
  EXPECT_EQ(arena.layer_counts_bytes, n + 32768);
  EXPECT_EQ(arena.color_buffer_bytes, 4 * n + 131072);
  EXPECT_EQ(arena.aux_buffer_bytes, 4 * n + 131072);
  EXPECT_EQ(arena.depth_buffer_bytes, 16 * n + 524288);
  EXPECT_EQ(arena.pick_buffer_bytes, 8 * n + 262144);
  EXPECT_EQ(arena.shadow_mask_bytes, 2 * n + 65536);
  // The total also counts the 4000 bytes kept free between the depth and pick planes.
  EXPECT_EQ(RenderArenaBytes(n), n / 4 + (n + 32768) + 2 * (4 * n + 131072) + (16 * n + 524288) + 4000 +
                                     (8 * n + 262144) + (2 * n + 65536));
  // Address order, no overlap, 32-bit planes aligned.
  auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  // Less-or-equal lets alignment padding lie between planes while still ruling out overlap.
  EXPECT_LE(at(arena.handle_map) + arena.handle_map_bytes, at(arena.layer_counts));
  EXPECT_LE(at(arena.layer_counts) + arena.layer_counts_bytes, at(arena.color_buffer));
  EXPECT_LE(at(arena.color_buffer) + arena.color_buffer_bytes, at(arena.aux_buffer));
  EXPECT_LE(at(arena.aux_buffer) + arena.aux_buffer_bytes, at(arena.depth_buffer));
  EXPECT_LE(at(arena.depth_buffer) + arena.depth_buffer_bytes + 4000, at(arena.pick_buffer));
  EXPECT_LE(at(arena.pick_buffer) + arena.pick_buffer_bytes, at(arena.shadow_mask));
  EXPECT_EQ(at(arena.color_buffer) % 4, 0u);
  EXPECT_EQ(at(arena.depth_buffer) % 4, 0u);
  EXPECT_LE(at(arena.shadow_mask) + arena.shadow_mask_bytes, at(arena.block.data()) + arena.block.bytes());
}

}  // namespace
}  // namespace varnel::app
