// The screenshot key's files: named by the local date and time, never replacing one another.

#include "platform/screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/panel_font.h"
#include "support/run_program.h"

namespace varnel::platform {
namespace {

TEST(Screenshot, NamedByTheLocalDateAndTime) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(ScreenshotName(0), "varnel-1970-01-01-000000.png");
  EXPECT_EQ(ScreenshotName(1798547045), "varnel-2026-12-29-122405.png");
}

TEST(Screenshot, SecondScreenshotInTheSameSecondGetsItsOwnFile) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  const std::string dir = test::MakeTempDirectory("screenshot_names");
  ClientSurface surface(app::kPanelFont);
  surface.Resize(3, 2);
  surface.pixels()[0] = 0x00FF0000u;
  const std::time_t now = 1798547045;
  EXPECT_EQ(WriteScreenshot(surface, dir, now), dir + "/varnel-2026-12-29-122405.png");
  surface.pixels()[0] = 0x000000FFu;
  EXPECT_EQ(WriteScreenshot(surface, dir, now), dir + "/varnel-2026-12-29-122405-2.png");
  EXPECT_EQ(WriteScreenshot(surface, dir, now), dir + "/varnel-2026-12-29-122405-3.png");
  // The first file is still the first picture.
  const test::Picture first = test::ReadPng(dir + "/varnel-2026-12-29-122405.png");
  ASSERT_EQ(first.width, 3);
  EXPECT_EQ(first.At(0, 0), 0x00FF0000u);
  EXPECT_EQ(test::ReadPng(dir + "/varnel-2026-12-29-122405-2.png").At(0, 0), 0x000000FFu);
  // A directory that cannot be written: nothing, and no file left behind.
  EXPECT_EQ(WriteScreenshot(surface, dir + "/no/such/dir", now), std::nullopt);
  ClientSurface empty(app::kPanelFont);
  EXPECT_EQ(WriteScreenshot(empty, dir, now + 1), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir + "/varnel-2026-12-29-122406.png"));
}

}  // namespace
}  // namespace varnel::platform
