// The models lit per pixel and fur end to end: the headless program draws a square facing the
// viewer in modes 15, 16, 17 and 21, and the screenshots show what those models must show.
// (test::kSquareObject's layout: the square covers columns 62..817 and rows 0..755 of the view.)

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/square_object.h"
#include "support/run_program.h"

namespace varnel::render {
namespace {

// The square of test::kSquareObject with its faces wound the other way, so that its normals face
// the viewer and the lights in front: (0, 0, -1) once turned into the view.
constexpr char kFacingSquare[] =
    "Tri-mesh, Vertices: 4  Faces: 2\r\nVertex list:\r\n"
    "Vertex 0: X: -1.0 Y: -1.0 Z: 0.0\r\nVertex 1: X: 1.0 Y: -1.0 Z: 0.0\r\n"
    "Vertex 2: X: 1.0 Y: 1.0 Z: 0.0\r\nVertex 3: X: -1.0 Y: 1.0 Z: 0.0\r\n"
    "Face list:\r\nFace 0: A:0 B:2 C:1 AB:1 BC:1 CA:1\r\nFace 1: A:0 B:3 C:2 AB:1 BC:1 CA:1\r\n";

constexpr int kRows[] = {3, 150, 300, 500, 752};
constexpr int kInside[] = {80, 200, 333, 600, 800};  // columns of the square (62..817)
constexpr int kOutside[] = {0, 30, 58, 822, 879};

TEST(PixelModelsProgram, ModesFifteenSixteenSeventeenAndFurOnASquare) {
  const std::string dir = test::MakeTempDirectory("pixel_models_program");
  const std::string object = test::WriteTempFile("pixel_models_program/square.asc", kFacingSquare);
  // F11 stops the turn, three F12 bring "rotary" to "cust": every angle is 0 from then on.
  // "dr. model" starts at 4: eleven presses reach 15.
  std::string script = "key F11\nkey F12\nkey F12\nkey F12\n";
  for (int i = 0; i < 11; ++i) script += "press \"dr. model\"\n";
  script += "frames 2\nstate \"dr. model\"\nscreenshot " + dir + "/15.png\n";
  script += "press \"dr. model\"\nframes 2\nscreenshot " + dir + "/16.png\n";
  script += "press \"dr. model\"\nframes 2\nscreenshot " + dir + "/17.png\n";
  for (int i = 0; i < 4; ++i) script += "press \"dr. model\"\n";
  script += "frames 2\nstate \"dr. model\"\nscreenshot " + dir + "/21.png\nquit\n";
  const test::ProgramRun run = test::RunVarnel({"--headless", "--size", "1280x800", "--seed", "3", "--script",
                                                test::WriteTempFile("pixel_models_program/s.txt", script), object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_EQ(run.out, "dr. model=15\ndr. model=21\n");
  auto at = [](const test::Picture& p, int x, int y) { return p.At(x, y + test::kViewTop); };

  // Phong and the glass: one normal everywhere, so one colour over the whole square, black
  // around it; the glass's single face is the nearest surface everywhere and shows only its
  // highlight, not Phong's colour.
  std::uint32_t flat[2] = {};
  for (int k = 0; k < 2; ++k) {
    const test::Picture p = test::ReadPng(dir + (k == 0 ? "/15.png" : "/17.png"));
    ASSERT_EQ(p.width, 1280);
    flat[k] = at(p, 440, 378);
    EXPECT_NE(flat[k], 0u) << k;
    for (const int y : kRows) {
      for (const int x : kInside) EXPECT_EQ(at(p, x, y), flat[k]) << k << " " << x << "," << y;
      for (const int x : kOutside) EXPECT_EQ(at(p, x, y), 0u) << k << " " << x << "," << y;
    }
  }
  EXPECT_NE(flat[0], flat[1]);

  // The textured Phong shows the stripes: 16 texel columns white, 16 red, at 756 / 256 pixels a
  // texel (u = 128 + (X - 62) 256 / 756): two colours, the red one without blue or green.
  const test::Picture textured = test::ReadPng(dir + "/16.png");
  std::set<std::uint32_t> white, red;
  for (int j = 0; j < 15; ++j) {
    const int column = 62 + (8 + 16 * j) * 756 / 256;
    for (const int y : kRows) (j % 2 == 0 ? white : red).insert(at(textured, column, y));
  }
  ASSERT_EQ(white.size(), 1u);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_NE(*white.begin(), *red.begin());
  EXPECT_EQ(*red.begin() & 0x00FFFFu, 0u);
  EXPECT_NE(*red.begin(), 0u);

  // Fur starts from a white picture. The columns next to the quarters' border that the strand
  // window leaves out (x_min + 2 < x <= x_max - 2: 439 on the left of it, 440..442 on the right)
  // never get a strand point, so they show the square's own light, one colour; facing the
  // viewer, every strand point lands on its own pixel, nearer, so the other columns show strands.
  const test::Picture fur = test::ReadPng(dir + "/21.png");
  std::set<std::uint32_t> seam;
  for (const int y : {10, 150, 300, 500, 700})
    for (int x = 439; x <= 442; ++x) seam.insert(at(fur, x, y));
  ASSERT_EQ(seam.size(), 1u);
  EXPECT_NE(*seam.begin(), 0xFFFFFFu);
  int strands = 0;
  for (const int y : kRows)
    for (const int x : kInside) strands += at(fur, x, y) != *seam.begin();
  EXPECT_GT(strands, 15);
  for (const int y : kRows)
    for (const int x : kOutside) EXPECT_EQ(at(fur, x, y), 0xFFFFFFu) << x << "," << y;
}

}  // namespace
}  // namespace varnel::render
