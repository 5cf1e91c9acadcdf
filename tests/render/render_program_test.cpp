// The render end to end: the headless program draws a known object in modes 0, 1, 2 and 10, and
// the screenshot shows what those models must show.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "procedural/images.h"
#include "procedural/lights.h"
#include "raster/face_attributes.h"
#include "render/square_object.h"
#include "support/run_program.h"

namespace varnel::render {
namespace {

bool IsStripe(std::uint32_t rgb, int view_x, bool darkened) {
  // The stripe texture: white in columns x mod 32 < 16, red after; the shadow takes 0x44 off.
  const bool white = view_x % 32 < 16;
  if (!darkened) return rgb == (white ? 0xFFFFFFu : 0xFF0000u);
  return rgb == (white ? 0xBBBBBBu : 0xBB0000u);
}

TEST(RenderProgram, ModesZeroOneTwoAndTenOnASquare) {
  const std::string dir = test::MakeTempDirectory("render_program");
  const std::string object = test::WriteTempFile("render_program/square.asc", test::kSquareObject);
  // F11 stops the turn after the first frame; three F12 bring "rotary" to "cust", where the y and
  // z angles follow the (empty) drag: every angle is 0 from then on. "dr. model" starts at 4.
  std::string script = "key F11\nkey F12\nkey F12\nkey F12\n";
  for (int i = 0; i < 18; ++i) script += "press \"dr. model\"\n";
  script += "frames 2\nstate \"dr. model\"\nscreenshot " + dir + "/mode0.png\n";
  script += "press \"dr. model\"\nframes 2\nstate \"dr. model\"\nscreenshot " + dir + "/mode1.png\n";
  script += "press \"dr. model\"\nframes 2\nstate \"dr. model\"\nscreenshot " + dir + "/mode2.png\n";
  for (int i = 0; i < 8; ++i) script += "press \"dr. model\"\n";
  script += "frames 2\nstate \"dr. model\"\nscreenshot " + dir + "/mode10.png\nquit\n";
  const test::ProgramRun run = test::RunVarnel({"--headless", "--size", "1280x800", "--seed", "3", "--script",
                                                test::WriteTempFile("render_program/s.txt", script), object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_EQ(run.out, "dr. model=0\ndr. model=1\ndr. model=2\ndr. model=10\n");

  // Facing the viewer, every vertex normal is (0, 0, +-1): the SphereLightMap's centre texel.
  auto images = std::make_unique<procedural::TextureImages>();
  procedural::Lights lights;
  procedural::NormaliseLightRecords(lights);
  procedural::BuildSphereLightMap(lights, *images);
  const std::uint32_t centre = images->sphere_light_map[255 * 512 + 255] & 0xFFFFFFu;
  const std::uint32_t flat = raster::FlatColour(centre, centre, centre) & 0xFFFFFFu;

  struct Expect {
    const char* file;
    std::uint32_t inside;  // the square's colour, or 1 for "not a background colour"
  };
  const Expect expects[] = {{"mode0.png", 1}, {"mode1.png", flat}, {"mode2.png", centre}, {"mode10.png", flat}};
  for (const Expect& e : expects) {
    const test::Picture p = test::ReadPng(dir + "/" + e.file);
    ASSERT_EQ(p.width, 1280) << e.file;
    const bool mode0 = e.inside == 1;
    for (const int y : {2, 100, 378, 600, 752})
      for (const int x : {66, 200, 440, 700, 814}) {
        const std::uint32_t rgb = p.At(x, y + test::kViewTop);
        if (mode0)
          EXPECT_FALSE(IsStripe(rgb, x, false) || IsStripe(rgb, x, true)) << e.file << " " << x << "," << y;
        else
          EXPECT_EQ(rgb, e.inside) << e.file << " " << x << "," << y;
      }
    int shadowed = 0;
    for (int y = 0; y < 756; y += 7)
      for (const int x : {0, 30, 50, 58, 822, 850, 879}) {
        const std::uint32_t rgb = p.At(x, y + test::kViewTop);
        if (!mode0) {
          EXPECT_EQ(rgb, 0u) << e.file << " " << x << "," << y;
          continue;
        }
        const bool dark = IsStripe(rgb, x, true);
        EXPECT_TRUE(dark || IsStripe(rgb, x, false)) << e.file << " " << x << "," << y;
        shadowed += dark;
      }
    if (mode0) {
      EXPECT_GT(shadowed, 10) << "the shadow falls beside the square";
    }
  }
}

}  // namespace
}  // namespace varnel::render
