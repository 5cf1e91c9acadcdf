// Thumbnails: the object drawn whole and lit inside the picture at any size, and the command
// that writes the PNG or, for a file it cannot use, nothing.

#include "app/thumbnail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/panel_font.h"
#include "app/system.h"
#include "mesh/file_bytes.h"
#include "support/asc_objects.h"
#include "support/run_program.h"
#include "support/system_fixture.h"

namespace varnel::app {
namespace {

TEST(Thumbnail, TheObjectWholeAndLitInsideThePicture) {
  std::vector<std::pair<int, std::string>> cases;
  for (const int size : {16, 30, 64, 256})
    for (const char* sample : {"samples/cube.3ds", "samples/torus.3ds"}) cases.emplace_back(size, sample);
  // Every format the system reads, which the installed thumbnailer offers previews of.
  for (const char* file : {"cube_assimp.obj", "cube_assimp_binary.stl", "cube_assimp_binary.ply", "cube_colours.off",
                           "cube_assimp.gltf", "cube_assimp.glb"})
    cases.emplace_back(64, std::string("tests/data/objects/") + file);
  cases.emplace_back(64, "samples/sphere.asc");
  for (const auto& [size, sample] : cases) {
    test::HeadlessSystem h(size + kPanelWidth, size + 72);
    std::string error;
    const std::optional<platform::ImageView> picture = DrawThumbnail(*h.system, size, test::SourcePath(sample), error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, size);
    ASSERT_EQ(picture->height, size);
    auto at = [&](int x, int y) { return picture->pixels[static_cast<std::size_t>(y) * picture->row_length + x] & 0xFFFFFFu; };
    // Nothing of the object touches the edge: turned any way it stays inside.
    for (int i = 0; i < size; ++i) {
      EXPECT_EQ(at(i, 0), 0u) << sample << " " << size;
      EXPECT_EQ(at(i, size - 1), 0u) << sample << " " << size;
      EXPECT_EQ(at(0, i), 0u) << sample << " " << size;
      EXPECT_EQ(at(size - 1, i), 0u) << sample << " " << size;
    }
    // Lit: shades of the light across the object (at least a cube's three faces turned to it
    // differently), on more than a few pixels.
    std::set<std::uint32_t> shades;
    int drawn = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (at(x, y) != 0) {
          ++drawn;
          shades.insert(at(x, y));
        }
    EXPECT_GT(drawn, size * size / 8) << sample << " " << size;
    EXPECT_GE(shades.size(), 3u) << sample << " " << size;
  }
}

TEST(Thumbnail, TheCommandWritesThePngOrNothing) {
  const std::string dir = test::MakeTempDirectory("thumbnail_command");
  const test::ProgramRun made = test::RunVarnel({"--thumbnail", "48", test::SourcePath("samples/torus.3ds"), dir + "/t.png"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const test::Picture picture = test::ReadPng(dir + "/t.png");
  EXPECT_EQ(picture.width, 48);
  EXPECT_EQ(picture.height, 48);

  const std::string text = test::WriteTempFile("thumbnail_command/notes.asc", "just words\n");
  test::WriteTempFile("thumbnail_command/kept.png", "earlier");
  const std::vector<std::pair<std::string, std::string>> broken = {
      {text, "it holds no 3DS or ASC object"},
      {dir + "/missing.3ds", "No such file or directory"},
      {dir, "a directory"},
  };
  for (const auto& [input, reason] : broken) {
    for (const std::string& output : {dir + "/none.png", dir + "/kept.png"}) {
      const test::ProgramRun run = test::RunVarnel({"--thumbnail", "48", input, output});
      EXPECT_EQ(run.exit_code, 1) << input;
      EXPECT_EQ(run.err, "varnel: no thumbnail of " + input + ": " + reason + "\n");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/none.png"));
  EXPECT_EQ(test::ReadFileBytes(dir + "/kept.png"), (std::vector<std::uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
  // An output that cannot be written is a failure too.
  const test::ProgramRun unwritable =
      test::RunVarnel({"--thumbnail", "48", test::SourcePath("samples/cube.3ds"), dir + "/missing/t.png"});
  EXPECT_EQ(unwritable.exit_code, 1);
  EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace varnel::app
