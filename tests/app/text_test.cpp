// Panel text, outlines, the statistics block and progress messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/panel_font.h"
#include "app/statistics.h"
#include "app/text.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

// Compares whole 32-bit values, so a white pixel written with a non-zero top byte would not count
// as 0x00FFFFFF.
std::size_t CountColour(const std::vector<std::uint32_t>& bitmap, std::uint32_t colour) {
  return static_cast<std::size_t>(std::count(bitmap.begin(), bitmap.end(), colour));
}

TEST(PanelFont, CodePage437Layout) {
  // Sums the set bits over a glyph's rows, so 0 means a blank glyph. The full block has all 8 bits
  // set in each of 16 rows, 128 in total.
  auto ink = [](unsigned c) {
    int n = 0;
    for (std::uint8_t row : kPanelFont[c]) n += __builtin_popcount(row);
    return n;
  };
  EXPECT_EQ(ink(219), 8 * 16);  // full block
  EXPECT_GT(ink(1), 0);         // smiling face
  EXPECT_EQ(ink(' '), 0);
  for (unsigned c = 33; c < 127; ++c) EXPECT_GT(ink(c), 0) << "printable glyph " << c << " is blank";
  EXPECT_NE(kPanelFont['A'], kPanelFont['B']);
}

TEST(DrawPanelText, TransparentWhiteInkEightPixelsPerCharacter) {
  constexpr int kWidth = 40, kHeight = 20;
  // The paper is neither black nor white, so a glyph that painted its background would show. Two
  // characters from (3, 2) take columns 3 to 18 and rows 2 to 17, well inside 40 x 20.
  std::vector<std::uint32_t> bitmap(kWidth * kHeight, 0x00123456);
  DrawPanelText("AA", 3, 2, bitmap.data(), kWidth);
  int ink = 0;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 8; ++k) {
      // The leftmost pixel is the row's top bit: k = 0 tests 0x80 and k = 7 tests 0x01.
      const bool set = kPanelFont['A'][r] & (0x80 >> k);
      ink += set;
      // Both characters: the second one 8 pixels to the right; the paper is left alone.
      EXPECT_EQ(bitmap[(2 + r) * kWidth + 3 + k], set ? 0x00FFFFFFu : 0x00123456u);
      EXPECT_EQ(bitmap[(2 + r) * kWidth + 11 + k], set ? 0x00FFFFFFu : 0x00123456u);
    }
  // The loop has accounted for 2 * ink white pixels inside the two cells, so an equal total over
  // the bitmap leaves none outside them.
  EXPECT_EQ(CountColour(bitmap, 0x00FFFFFF), static_cast<std::size_t>(2 * ink));
  std::vector<std::uint32_t> untouched(kWidth * kHeight, 7);
  DrawPanelText("", 0, 0, untouched.data(), kWidth);
  EXPECT_EQ(CountColour(untouched, 7), untouched.size());
}

TEST(DrawFrame, PixelCountsAndTheFirstCornerRule) {
  constexpr int kWidth = 100, kHeight = 50;
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    std::size_t pixels;
  };
  // The far corner is drawn too and each corner counts once, giving 2 * (width + height) pixels
  // with the sizes taken as differences: 2 * (83 + 18) = 202, and 2 * (1 + 1) = 4 for the smallest
  // square.
  const Case cases[] = {
      {"button outline", 2, 2, 85, 20, 202},  // 83 + 18 + 83 + 18
      {"corners given the other way round", 85, 20, 2, 2, 202},
      {"first corner at x = 0 is not drawn", 0, 2, 85, 20, 0},
      {"first corner at y = 0 is not drawn", 2, 0, 85, 20, 0},
      {"first corner past the clip width", 101, 2, 5, 20, 0},
      {"no width", 10, 10, 10, 30, 0},
      {"no height", 10, 10, 30, 10, 0},
      {"one-pixel square", 5, 5, 6, 6, 4},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> bitmap(kWidth * kHeight, 0);
    DrawFrame(c.x1, c.y1, c.x2, c.y2, 0x0000FF00, bitmap.data(), kWidth, kWidth, kHeight);
    EXPECT_EQ(CountColour(bitmap, 0x0000FF00), c.pixels) << c.name;
  }
  std::vector<std::uint32_t> bitmap(kWidth * kHeight, 0);
  DrawFrame(2, 2, 85, 20, 1, bitmap.data(), kWidth, kWidth, kHeight);
  // Only the first pair names its type; the list takes its element type from it and the bare
  // braces convert.
  for (auto [x, y] : {std::pair{2, 2}, {85, 2}, {85, 20}, {2, 20}}) EXPECT_EQ(bitmap[y * kWidth + x], 1u);
  EXPECT_EQ(bitmap[3 * kWidth + 3], 0u);
}

TEST(Statistics, ThreePairsInTheLeftHalfForAPlainObject) {
  test::HeadlessSystem h;
  System& s = *h.system;
  s.mesh.face_count = 12;
  s.mesh.vertex_count = 8;
  s.mesh.edge_count = 18;
  const std::vector<StatisticsText> block = StatisticsBlock(s);
  ASSERT_EQ(block.size(), 6u);
  const char* expected[] = {"Unique edges:", "18", "Faces:", "12", "Vertices:", "8"};
  // Labels and values alternate, one text every 17 rows: 2 + 5 * 17 = 87 for the last.
  const int rows[] = {2, 19, 36, 53, 70, 87};
  for (std::size_t i = 0; i < block.size(); ++i) {
    EXPECT_EQ(block[i].text, expected[i]);
    EXPECT_EQ(block[i].x, 5);
    EXPECT_EQ(block[i].y, rows[i]);
  }
  // The fill is neither paper nor ink, so a pixel of the block that drawing failed to clear would
  // fail the check below.
  s.display.panel_bitmap.fill(0x00ABCDEF);
  DrawStatistics(s);
  for (int y = 450; y < 590; ++y)
    for (int x = 0; x < 400; ++x) {
      const std::uint32_t p = s.display.panel_bitmap[y * 400 + x];
      ASSERT_TRUE(p == 0 || (p == 0x00FFFFFF && x < 200)) << x << "," << y;
    }
  EXPECT_EQ(s.display.panel_bitmap[449 * 400], 0x00ABCDEFu);  // the buttons above are untouched
}

TEST(Statistics, OptionalPairs) {
  test::HeadlessSystem h;
  System& s = *h.system;
  // Builds the block afresh on each call, so every check sees the state as just changed.
  auto has = [&](const char* label) {
    for (const StatisticsText& t : StatisticsBlock(s))
      if (t.text == label) return true;
    return false;
  };
  s.edit.selected_chunk = 0;
  EXPECT_TRUE(has("Current edition particle:"));  // chunk 0 is shown
  s.edit.selected_chunk = -1;
  EXPECT_FALSE(has("Current edition particle:"));
  s.mesh.chunk_ids = s.memory.ObtainElements<std::uint16_t>(4);
  EXPECT_FALSE(has("Separate chunks number:"));  // ids without a count are not shown
  s.mesh.chunk_count = 3;
  EXPECT_TRUE(has("Separate chunks number:"));
  EXPECT_FALSE(has("Collided edges:"));
  // Holding the block is enough to show the pair; no edge has been marked here. The inside
  // vertices below follow the same rule.
  s.mesh.collided_edge_marks = s.memory.ObtainElements<std::uint8_t>(32);
  EXPECT_TRUE(has("Collided edges:"));
  EXPECT_FALSE(has("Inside vertices number:"));
  s.mesh.inside_vertex_marks = s.memory.ObtainElements<std::uint8_t>(32);
  EXPECT_TRUE(has("Inside vertices number:"));
}

TEST(Progress, MessageShowsAtOnceAndClearRestoresTheBand) {
  test::HeadlessSystem h(1920, 1080);
  System& s = *h.system;
  s.platform.CreateMainWindow("t", 1920, 1080);
  ApplyLayoutRule(s.layout, 1920, 1080);
  // No frame runs between the message and the reading of the surface, so the message itself must
  // bring its pixels to the window.
  s.progress.Message("Calculating edges ..");
  const platform::ClientSurface& surface = s.platform.Surface();
  int white = 0;
  for (int y = 5; y < 35; ++y)
    for (int x = 5; x < 505; ++x) {
      const std::uint32_t p = surface.At(x, y);
      ASSERT_TRUE(p == 0 || p == 0x00FFFFFF);
      white += p == 0x00FFFFFF;
    }
  EXPECT_GT(white, 100);
  EXPECT_EQ(s.progress.last(), "Calculating edges ..");
  s.progress.Clear();
  // The view is 1520 wide, 1920 less the panel's 400. Clearing repaints rows 0 to 29 across it,
  // while the message strip reached row 34.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 1520; ++x) ASSERT_EQ(surface.At(x, y), 0x00000014u);
  EXPECT_EQ(surface.At(5, 34), 0u);  // the strip's last rows lie below the band and stay
}

TEST(FatalMemoryError, MessageBoxThenTheWindowClosesAndTheProcessEnds) {
  test::HeadlessSystem h;
  System& s = *h.system;
  s.platform.CreateMainWindow("t", 1920, 1080);
  try {
    // The headless platform throws ProcessExit instead of ending the process, which lets the test
    // go on to look at the message box and the window.
    FatalMemoryError(s);
    FAIL() << "FatalMemoryError returned";
  } catch (const platform::ProcessExit& exit) {
    EXPECT_NE(exit.code, 0);
  }
  ASSERT_EQ(h.platform.errors_shown().size(), 1u);
  EXPECT_EQ(h.platform.errors_shown()[0], "Memory fail.");
  EXPECT_FALSE(h.platform.window_exists());
}

TEST(Memory, FailAfterMakesTheNextObtainFail) {
  platform::Memory memory;
  // One more request succeeds and the next throws; a negative count turns the failing off.
  memory.FailAfter(1);
  platform::Block<int> first = memory.ObtainElements<int>(10);
  EXPECT_TRUE(first.held());
  EXPECT_EQ(first[9], 0);  // zero-filled
  EXPECT_THROW(memory.ObtainElements<int>(10), platform::MemoryFailure);
  memory.FailAfter(-1);
  EXPECT_NO_THROW(memory.ObtainElements<int>(10));
  // Failing is off by now, so the size alone must raise this. With a 64-bit size_t the count is
  // 2^62 - 1, and at 8 bytes each that makes 2^65 - 8, more than size_t holds.
  EXPECT_THROW(memory.ObtainElements<std::uint64_t>(SIZE_MAX / 4), platform::MemoryFailure);  // overflowing size
}

}  // namespace
}  // namespace varnel::app
