// LineRun: single pixels, rows, steep lines without gaps, the bounded box, lines drawn by bands,
// the form for shared pictures. The shaded line: the
// same pixels, the colour stepped per pixel from the upper end. The textured line: the pixels of
// its axis cases, the far end left out, depth, texel stepping and wrapping.

#include "raster/line_fillers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <memory>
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

struct Line {
  int x0, y0, x1, y1;
};

// Lines drawn band by band (rows split at 0..7 and anywhere between) come out as LineRun draws
// them whole: each band starts its walk where the whole walk would be.
TEST(LineRunRows, BandsMakeTheWholeLine) {
  const Line lines[] = {{3, 3, 3, 3}, {1, 2, 6, 2}, {2, 0, 2, 7}, {1, 0, 3, 6}, {3, 6, 1, 0},
                        {0, 7, 7, 0}, {7, 1, 0, 3}, {0, 0, 7, 7}, {6, 7, 0, 6}, {7, 0, 0, 7}};
  for (const Line& l : lines)
    for (int split_a = 0; split_a <= 8; ++split_a)
      for (int split_b = split_a; split_b <= 8; ++split_b) {
        test::IntTinyCanvas banded(8, 8), whole(8, 8);
        LineRunRows(l.x0, l.y0, l.x1, l.y1, 0x00FF00u, banded.Color(), 8, -5, split_a);
        LineRunRows(l.x0, l.y0, l.x1, l.y1, 0x00FF00u, banded.Color(), 8, split_a, split_b);
        LineRunRows(l.x0, l.y0, l.x1, l.y1, 0x00FF00u, banded.Color(), 8, split_b, 99);
        LineRun(l.x0, l.y0, l.x1, l.y1, 0x00FF00u, whole.Color(), 8);
        ASSERT_EQ(banded.Art(0), whole.Art(0)) << l.x0 << "," << l.y0 << " - " << l.x1 << "," << l.y1 << " split "
                                               << split_a << ", " << split_b;
        // One band alone writes only its own rows.
        test::IntTinyCanvas band(8, 8);
        LineRunRows(l.x0, l.y0, l.x1, l.y1, 0x00FF00u, band.Color(), 8, split_a, split_b);
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            ASSERT_EQ(band.C(x, y), y >= split_a && y < split_b ? whole.C(x, y) : 0u) << x << "," << y;
        ASSERT_TRUE(banded.GuardsIntact());
      }
}

// The mask form, with its marks filled in, stores the same pixels as LineRun, each way round.
TEST(LineRunMask, FilledMarksAreThePixelsOfLineRun) {
  const Line lines[] = {{3, 3, 3, 3}, {1, 2, 6, 2}, {6, 2, 1, 2}, {2, 0, 2, 7}, {1, 0, 3, 6}, {3, 6, 1, 0},
                        {0, 7, 7, 0}, {7, 1, 0, 3}, {0, 0, 7, 7}, {6, 7, 0, 6}, {0, 0, 7, 1}, {7, 7, 6, 0}};
  for (const Line& l : lines) {
    test::IntTinyCanvas masked(8, 8), plain(8, 8);
    std::uint8_t mask[64] = {};
    LineRunMask(l.x0, l.y0, l.x1, l.y1, mask, 8);
    FillMarked(mask, masked.Color(), 64, 0x00FF00u);
    LineRun(l.x0, l.y0, l.x1, l.y1, 0x00FF00u, plain.Color(), 8);
    EXPECT_EQ(masked.Art(0), plain.Art(0)) << l.x0 << "," << l.y0 << " - " << l.x1 << "," << l.y1;
    EXPECT_TRUE(masked.GuardsIntact());
  }
  // Only the first `count` pixels are filled, also past the last whole vector of 16.
  std::uint8_t marks[40];
  std::fill_n(marks, 40, std::uint8_t{1});
  std::uint32_t image[40] = {};
  FillMarked(marks, image, 37, 7u);
  EXPECT_EQ(std::count(image, image + 40, 7u), 37);
  EXPECT_EQ(image[37], 0u);
}

// Lines of every shape, each way round: the shaded line draws exactly the pixels of LineRun.
TEST(ShadedLine, DrawsThePixelsOfLineRun) {
  const Line lines[] = {{3, 3, 3, 3}, {1, 2, 6, 2}, {6, 2, 1, 2}, {2, 0, 2, 7}, {1, 0, 3, 6}, {3, 6, 1, 0},
                        {0, 7, 7, 0}, {7, 1, 0, 3}, {0, 0, 7, 7}, {6, 7, 0, 6}};
  for (const Line& l : lines) {
    test::IntTinyCanvas shaded(8, 8), plain(8, 8);
    ShadedLine(l.x0, l.y0, {200, 100, 50, 1}, l.x1, l.y1, {10, 20, 30, 1}, shaded.Color(), 8);
    LineRun(l.x0, l.y0, l.x1, l.y1, 0x00FF00u, plain.Color(), 8);
    EXPECT_EQ(shaded.Art(0), plain.Art(0)) << l.x0 << "," << l.y0 << " - " << l.x1 << "," << l.y1;
    EXPECT_TRUE(shaded.GuardsIntact());
  }
}

// The shaded and textured lines drawn band by band give the pixels (and depths) of the whole
// line: every split of the rows of lines of every shape.
TEST(LineBands, ShadedAndTexturedLinesBandByBand) {
  const auto texture = std::make_unique<std::uint32_t[]>(512 * 512);
  for (std::uint32_t i = 0; i < 512 * 512; ++i) texture[i] = 0x01000000u | (i * 2654435761u >> 8);
  const Line lines[] = {{1, 2, 6, 2}, {2, 0, 2, 7}, {1, 0, 3, 6}, {3, 6, 1, 0}, {0, 7, 7, 0},
                        {7, 1, 0, 3}, {0, 0, 7, 7}, {6, 7, 0, 6}, {7, 0, 0, 7}, {0, 3, 7, 5}};
  const math::Vec4 c0{250, 3, 100, 1}, c1{0, 240, 17, 1};
  for (const Line& l : lines) {
    test::IntTinyCanvas whole(8, 8), whole_textured(8, 8);
    const TexturedLineEnd a{static_cast<std::int16_t>(l.x0), static_cast<std::int16_t>(l.y0), 40, -300, 77};
    const TexturedLineEnd b{static_cast<std::int16_t>(l.x1), static_cast<std::int16_t>(l.y1), 9, 900, -5};
    ShadedLine(l.x0, l.y0, c0, l.x1, l.y1, c1, whole.Color(), 8);
    TexturedLine(a, b, whole_textured.Color(), whole_textured.Depths(), 8, 8, texture.get());
    for (int split_a = 0; split_a <= 8; ++split_a)
      for (int split_b = split_a; split_b <= 8; ++split_b) {
        test::IntTinyCanvas shaded(8, 8), textured(8, 8);
        const int bands[4] = {-3, split_a, split_b, 11};
        for (int i = 0; i < 3; ++i) {
          ShadedLineRows(l.x0, l.y0, c0, l.x1, l.y1, c1, shaded.Color(), 8, bands[i], bands[i + 1]);
          TexturedLineRows(a, b, textured.Color(), textured.Depths(), 8, 8, texture.get(), bands[i], bands[i + 1]);
        }
        ASSERT_EQ(shaded.color, whole.color) << l.x0 << "," << l.y0 << " - " << l.x1 << "," << l.y1 << " split "
                                              << split_a << ", " << split_b;
        ASSERT_EQ(textured.color, whole_textured.color) << l.x0 << "," << l.y0 << " split " << split_a << ", " << split_b;
        ASSERT_EQ(textured.depth, whole_textured.depth) << l.x0 << "," << l.y0 << " split " << split_a << ", " << split_b;
      }
  }
}

// The colours of the pixels in drawing order (rows top to bottom, runs left to right).
std::vector<std::uint32_t> ShadedPixels(const Line& l, const math::Vec4& c0, const math::Vec4& c1) {
  test::IntTinyCanvas c(12, 12);
  ShadedLine(l.x0, l.y0, c0, l.x1, l.y1, c1, c.Color(), c.width);
  std::vector<std::uint32_t> drawn;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.C(x, y) != 0) drawn.push_back(c.C(x, y));
  return drawn;
}

TEST(ShadedLine, ColourStepsFromTheUpperEnd) {
  struct Case {
    const char* name;
    Line line;
    math::Vec4 c0, c1;
    std::vector<std::uint32_t> pixels;
  };
  const Case cases[] = {
      // n = 10, blue steps by 25.5 over the ten pixels 0..9 (ties to even: 25.5 -> 26, 76.5 -> 76);
      // the top byte is the fourth lane, 1.
      {"row, left to right", {0, 0, 10, 0}, {0, 0, 0, 1}, {255, 0, 0, 1},
       {0x01000000, 0x0100001A, 0x01000033, 0x0100004C, 0x01000066, 0x01000080, 0x01000099, 0x010000B2,
        0x010000CC, 0x010000E6}},
      // Upwards: the upper end is the second, so green starts at its 70 and steps down by 10 per
      // row; the vertical line draws all 8 rows, so the lower end gets its own colour.
      {"column drawn from the upper end", {2, 7, 2, 0}, {0, 0, 0, 1}, {0, 70, 0, 1},
       {0x01004600, 0x01003C00, 0x01003200, 0x01002800, 0x01001E00, 0x01001400, 0x01000A00, 0x01000000}},
      // On one row the first end counts as the upper one and the run is drawn left to right, so
      // the first end's colour lands on column 1, the left end of the run.
      {"row given right to left", {4, 1, 1, 1}, {90, 0, 0, 1}, {0, 0, 0, 1}, {0x0100005A, 0x0100003C, 0x0100001E}},
      // One pixel: nothing to step, the first end's colour; lanes saturate to 0..255.
      {"point, saturated", {3, 3, 3, 3}, {-10, 300, 127.5f, 1}, {0, 0, 0, 0}, {0x0180FF00}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShadedPixels(c.line, c.c0, c.c1), c.pixels) << c.name;
}

// The pixel drawn first, on the upper end's row, has the upper end's colour exactly, whichever
// end is given first (a steep line from (4, 1) down to (1, 5): its first run is column 3).
TEST(ShadedLine, UpperEndHasTheUpperColour) {
  const math::Vec4 upper{12, 34, 56, 1}, lower{250, 200, 150, 1};
  for (bool upper_first : {true, false}) {
    test::IntTinyCanvas c(8, 8);
    if (upper_first)
      ShadedLine(4, 1, upper, 1, 5, lower, c.Color(), 8);
    else
      ShadedLine(1, 5, lower, 4, 1, upper, c.Color(), 8);
    EXPECT_EQ(c.C(3, 1), 0x0138220Cu) << upper_first;
    EXPECT_EQ(c.C(4, 1), 0u);
  }
}

// A texture whose texel i holds i with a top byte, so that every texel differs from the clear.
std::unique_ptr<std::uint32_t[]> IndexTexture() {
  auto t = std::make_unique<std::uint32_t[]>(512 * 512);
  for (std::uint32_t i = 0; i < 512 * 512; ++i) t[i] = 0x01000000u | i;
  return t;
}

TexturedLineEnd End(int x, int y, int z = 0, int u = 0, int v = 0) {
  return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(z),
          static_cast<std::int16_t>(u), static_cast<std::int16_t>(v)};
}

TEST(TexturedLine, PixelsOfEachAxisCase) {
  const auto texture = IndexTexture();
  struct Case {
    const char* name;
    TexturedLineEnd a, b;
    const char* art;
  };
  const Case cases[] = {
      {"length 0", End(3, 3), End(3, 3),
       "......\n......\n......\n......\n......\n......\n"},
      // The diagonal (0, 0) - (5, 5): the five pixels (0, 0) .. (4, 4), not the far end.
      {"diagonal", End(0, 0), End(5, 5),
       "#.....\n.#....\n..#...\n...#..\n....#.\n......\n"},
      {"diagonal given backwards", End(5, 5), End(0, 0),
       "#.....\n.#....\n..#...\n...#..\n....#.\n......\n"},
      // Diagonal upwards: x increasing, one row up per pixel from (0, 5).
      {"diagonal up", End(5, 0), End(0, 5),
       "......\n....#.\n...#..\n..#...\n.#....\n#.....\n"},
      {"column", End(2, 5), End(2, 1),
       "......\n..#...\n..#...\n..#...\n..#...\n......\n"},
      {"row", End(4, 2), End(0, 2),
       "......\n......\n####..\n......\n......\n......\n"},
      // Steep: x from 0 by 2 x 256 / 5 = 102 per row, columns 0 0 0 1 1 on rows 0..4.
      {"steep", End(0, 0), End(2, 5),
       "#.....\n#.....\n#.....\n.#....\n.#....\n......\n"},
      // Shallow upwards: y from 3 x 256 by -2 x 256 / 5 = -102: rows 3 2 2 1 1 on columns 0..4.
      {"shallow up", End(5, 1), End(0, 3),
       "......\n...##.\n.##...\n#.....\n......\n......\n"},
      // Both ends must lie in the view: x = W is refused whole.
      {"end outside", End(0, 0), End(6, 0),
       "......\n......\n......\n......\n......\n......\n"},
      {"end at W - 1", End(0, 0), End(5, 0),
       "#####.\n......\n......\n......\n......\n......\n"},
  };
  for (const Case& c : cases) {
    test::IntTinyCanvas canvas(6, 6);
    TexturedLine(c.a, c.b, canvas.Color(), canvas.Depths(), 6, 6, texture.get());
    EXPECT_EQ(canvas.Art(0), c.art) << c.name;
    EXPECT_TRUE(canvas.GuardsIntact()) << c.name;
  }
}

// Depth, u and v in 24.8 from the first end, stepped by (end - start) x 256 / n, truncated; the
// depth test is strict and a drawn pixel writes its depth.
TEST(TexturedLine, SteppedDepthAndTexels) {
  const auto texture = IndexTexture();
  test::IntTinyCanvas c(8, 8);
  c.D(2, 0) = 12 * 256;  // the line's own depth at (2, 0): equal is not nearer
  c.D(3, 0) = 0;         // nearer than the line
  // Row (0, 0) - (4, 0): z 10..13 (the far end's 14 not drawn), u 0, 3, 6, 9 (15 x 256 / 4 = 960
  // per pixel: 0, 960, 1920, 2880 >> 8), v 0, 1, 2, 3 (5 x 256 / 4 = 320).
  TexturedLine(End(0, 0, 10, 0, 0), End(4, 0, 14, 15, 5), c.Color(), c.Depths(), 8, 8, texture.get());
  EXPECT_EQ(c.C(0, 0), 0x01000000u | (0 * 512 + 0));
  EXPECT_EQ(c.C(1, 0), 0x01000000u | (1 * 512 + 3));
  EXPECT_EQ(c.C(2, 0), 0u);
  EXPECT_EQ(c.C(3, 0), 0u);
  EXPECT_EQ(c.C(4, 0), 0u);
  EXPECT_EQ(c.D(0, 0), 10 * 256);
  EXPECT_EQ(c.D(1, 0), 11 * 256);
  EXPECT_EQ(c.D(2, 0), 12 * 256);
  EXPECT_EQ(c.D(3, 0), 0);
  EXPECT_EQ(c.D(4, 0), 1280000);
  // Texture coordinates below 0 wrap: (0 x 512 - 2) modulo 512 x 512.
  TexturedLine(End(0, 2, 0, -2, 0), End(2, 2, 0, -2, 0), c.Color(), c.Depths(), 8, 8, texture.get());
  EXPECT_EQ(c.C(0, 2), 0x01000000u | 262142u);
  EXPECT_EQ(c.C(1, 2), 0x01000000u | 262142u);
  EXPECT_TRUE(c.GuardsIntact());
}

}  // namespace
}  // namespace varnel::raster
