// LineRun: single pixels, rows, steep lines without gaps, the bounded box.

#include "raster/line_fillers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/tiny_canvas.h"

namespace varnel::raster {
namespace {

std::string Draw(int x0, int y0, int x1, int y1, bool bounded = false) {
  test::IntTinyCanvas c(8, 8);
  if (bounded)
    LineRunBounded(x0, y0, x1, y1, 0x00FF00u, c.Color(), c.width, c.height);
  else
    LineRun(x0, y0, x1, y1, 0x00FF00u, c.Color(), c.width);
  EXPECT_TRUE(c.GuardsIntact());
  return c.Art(0);
}

TEST(LineRun, DrawsWhatItsStepsGive) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    bool bounded;
    const char* art;
  };
  const Case cases[] = {
      // A point: the single pixel (x0, y0).
      {"point", 3, 2, 3, 2, false,
       "........\n........\n...#....\n........\n........\n........\n........\n........\n"},
      // One row: min x .. max x - 1, in either order.
      {"row", 6, 1, 1, 1, false,
       "........\n.#####..\n........\n........\n........\n........\n........\n........\n"},
      // Vertical: step 0, p = x 65536 + 32767 stays in column x on every row y0..y1.
      {"vertical", 2, 1, 2, 5, false,
       "........\n..#.....\n..#.....\n..#.....\n..#.....\n..#.....\n........\n........\n"},
      // Steep: step = 2 65536 / 7 = 18724 from 98303: column 1 until p reaches 131072 on row 2,
      // column 3 from row 6; one pixel per row and no row left empty.
      {"steep", 1, 0, 3, 6, false,
       ".#......\n.#......\n..#.....\n..#.....\n..#.....\n..#.....\n...#....\n........\n"},
      // Shallow: step = 6 65536 / 3 = 2 columns per row, from the upper end whatever the order.
      {"shallow", 7, 2, 1, 0, false,
       ".##.....\n...##...\n.....##.\n........\n........\n........\n........\n........\n"},
      // The box 2 <= c <= size - 1: inside it draws, column 1 refuses the whole line.
      {"bounded inside", 2, 2, 7, 2, true,
       "........\n........\n..#####.\n........\n........\n........\n........\n........\n"},
      {"bounded column 1", 1, 3, 5, 3, true,
       "........\n........\n........\n........\n........\n........\n........\n........\n"},
      {"bounded row 1", 3, 1, 3, 5, true,
       "........\n........\n........\n........\n........\n........\n........\n........\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Draw(c.x0, c.y0, c.x1, c.y1, c.bounded), c.art) << c.name;
}

}  // namespace
}  // namespace varnel::raster
