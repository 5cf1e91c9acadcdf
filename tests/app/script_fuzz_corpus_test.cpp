// The seed corpus of the script reader's fuzz target, replayed through the target's own check.
// A seed named "*.bad.*" is refused by the reader; every other seed reads whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#define VARNEL_FUZZ_REPLAY
#include "../../fuzz/script_reader_fuzz.cpp"
#include "mesh/file_bytes.h"
#include "support/run_program.h"

namespace varnel::app {
namespace {

TEST(ScriptFuzzCorpus, SeedsReplay) {
  int seeds = 0, refused = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::SourcePath("fuzz/corpus/script_reader"))) {
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(entry.path());
    std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), image.get());
    const std::span<const std::uint8_t> view(image.get(), bytes.size());
    EXPECT_TRUE(fuzz::ScriptReaderHolds(view)) << entry.path();
    std::string error;
    Script::FromText(std::string(bytes.begin(), bytes.end()), error);
    const bool bad = entry.path().filename().string().find(".bad.") != std::string::npos;
    EXPECT_EQ(!error.empty(), bad) << entry.path() << ": " << error;
    ++seeds;
    refused += bad;
  }
  EXPECT_GE(seeds, 6);
  EXPECT_GE(refused, 3);
}

// The check itself refuses what it must: a line written back differently would be a reader fault.
TEST(ScriptFuzzCorpus, WrittenBackLinesReadTheSame) {
  std::string error;
  const Script script = Script::FromText("key SPACE\nopen a # b\npress \" x \"\nframes 0\n", error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(script.lines().size(), 4u);
  EXPECT_EQ(fuzz::ScriptLineText(script.lines()[0]), "key 0x20");
  EXPECT_EQ(fuzz::ScriptLineText(script.lines()[1]), "open a");
  EXPECT_EQ(fuzz::ScriptLineText(script.lines()[2]), "press \" x \"");
  EXPECT_EQ(fuzz::ScriptLineText(script.lines()[3]), "frames 0");
}

}  // namespace
}  // namespace varnel::app
