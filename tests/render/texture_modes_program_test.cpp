// The textured drawing models end to end: the headless program draws a square facing the viewer
// in modes 3..8, and the screenshots show what those models must show.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "procedural/images.h"
#include "procedural/lights.h"
#include "raster/texture_spans.h"
#include "render/square_object.h"
#include "support/run_program.h"

namespace varnel::render {
namespace {

// The square (test::kSquareObject) has normals (0, 0, +-1), so every vertex has environment
// coordinates (255, 255). The "p.xy" mapping at scale 255 gives u = 127.5 x + 256, so column X of
// the view shows texel column u = 128 + (X - 62) 256 / 756, and the stripe texture is white where
// u mod 32 < 16.
constexpr std::uint32_t kWhite = 0xFFFFFFu, kRed = 0xFF0000u;

// The middles of the 16 stripes the square shows, texel columns 136, 152, ..., 376: 8 texels
// (24 pixels) from either edge, far more than the one texel the coordinates may be off.
int StripeMiddle(int j) { return 62 + (8 + 16 * j) * 756 / 256; }
constexpr int kRows[] = {3, 150, 378, 600, 752};

TEST(TextureModesProgram, ModesThreeToEightOnASquare) {
  const std::string dir = test::MakeTempDirectory("texture_modes_program");
  const std::string object = test::WriteTempFile("texture_modes_program/square.asc", test::kSquareObject);
  // F11 stops the turn, three F12 bring "rotary" to "cust": every angle is 0 from then on.
  // "dr. model" starts at 4; 17 presses from 8 reach 3. Then the white texture and "bumps" =
  // "tex" make the BumpMap flat (255 everywhere) for the second pictures of modes 4 and 8.
  std::string script = "key F11\nkey F12\nkey F12\nkey F12\nframes 2\nscreenshot " + dir + "/4.png\n";
  for (const int mode : {5, 6, 7, 8})
    script += "press \"dr. model\"\nframes 2\nscreenshot " + dir + "/" + std::to_string(mode) + ".png\n";
  for (int i = 0; i < 17; ++i) script += "press \"dr. model\"\n";
  script += "frames 2\nstate \"dr. model\"\nscreenshot " + dir + "/3.png\n";
  script += "press \"texture\"\npress \"texture\"\npress \"bumps\"\nstate \"texture\"\nstate \"bumps\"\n";
  script += "press \"dr. model\"\nframes 2\nscreenshot " + dir + "/flat4.png\n";
  script += "press \"dr. model\"\npress \"dr. model\"\npress \"dr. model\"\npress \"dr. model\"\n";
  script += "frames 2\nstate \"dr. model\"\nscreenshot " + dir + "/flat8.png\nquit\n";
  const test::ProgramRun run = test::RunVarnel({"--headless", "--size", "1280x800", "--seed", "3", "--script",
                                                test::WriteTempFile("texture_modes_program/s.txt", script), object});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_EQ(run.out, "dr. model=3\ntexture=none\nbumps=tex\ndr. model=8\n");

  // The maps as start-up builds them from the initial lights.
  auto images = std::make_unique<procedural::TextureImages>();
  procedural::Lights lights;
  procedural::NormaliseLightRecords(lights);
  procedural::BuildSphereLightMap(lights, *images);
  procedural::BuildEnvironmentMap(lights, *images);
  const std::uint32_t environment = images->environment_map[255 * 512 + 255] & 0xFFFFFFu;
  const std::uint32_t light = images->sphere_light_map[255 * 512 + 255] & 0xFFFFFFu;
  std::set<std::uint32_t> environment_colours;
  for (const std::uint32_t t : images->environment_map) environment_colours.insert(t & 0xFFFFFFu);
  auto times = [](std::uint32_t a, std::uint32_t b) { return raster::ModulateTexels(a, b) & 0xFFFFFFu; };

  struct Expect {
    const char* file;
    std::uint32_t on_white, on_red;  // the pixel over a white and a red stripe; 1: see below
  };
  const Expect expects[] = {
      {"3.png", environment, environment},                                    // the EnvironmentMap at (255, 255)
      {"5.png", kWhite, kRed},                                                // the stripes themselves
      {"6.png", times(light, kWhite), times(light, kRed)},                    // stripes times the light-map colour
      {"7.png", times(environment, kWhite), times(environment, kRed)},        // stripes times the environment
      {"4.png", 1, 1},                                                        // random bumps: environment texels
      {"8.png", 1, 1},                                                        // random bumps times the stripes
      {"flat4.png", environment, environment},                                // flat bumps: no slope
      {"flat8.png", times(environment, kWhite), times(environment, kWhite)},  // and a white texture
  };
  for (const Expect& e : expects) {
    const test::Picture p = test::ReadPng(dir + "/" + e.file);
    ASSERT_EQ(p.width, 1280) << e.file;
    std::set<std::uint32_t> seen;
    for (const int y : kRows)
      for (int j = 0; j < 16; ++j) {
        const int x = StripeMiddle(j);
        const bool white = j % 2 == 0;
        const std::uint32_t rgb = p.At(x, y + test::kViewTop);
        seen.insert(rgb);
        if (e.on_white != 1) {
          EXPECT_EQ(rgb, white ? e.on_white : e.on_red) << e.file << " " << x << "," << y;
        } else if (std::string(e.file) == "4.png") {
          EXPECT_EQ(environment_colours.count(rgb), 1u) << e.file << " " << x << "," << y;
        } else if (!white) {
          EXPECT_EQ(rgb & 0x00FFFFu, 0u) << e.file << ": red stripes keep only red, " << x << "," << y;
        }
      }
    if (e.on_white == 1) {
      EXPECT_GE(seen.size(), 10u) << e.file << ": the bumps show";
    }
    for (int y = 0; y < 756; y += 45)
      for (const int x : {0, 30, 58, 822, 879}) EXPECT_EQ(p.At(x, y + test::kViewTop), 0u) << e.file << " " << x << "," << y;
  }
}

}  // namespace
}  // namespace varnel::render
