// The command line's batch, output and thumbnail arguments: what each gives, and the
// combinations refused with a message that names the problem.

#include "app/command_line.h"

#include <gtest/gtest.h>

namespace varnel::app {
namespace {

// Each accepted form is parsed into an optional that is empty on refusal, so the ASSERT both
// prints the message and guards the dereferences after it.
TEST(CommandLine, BatchOutputThreadsAndThumbnail) {
  std::string error;
  const auto batch = ParseCommandLine({"--headless", "--out", "res", "--json", "--threads", "3", "a.ply", "b.obj"}, error);
  ASSERT_TRUE(batch) << error;
  EXPECT_EQ(batch->object_files, (std::vector<std::string>{"a.ply", "b.obj"}));
  EXPECT_EQ(batch->out, "res");
  EXPECT_TRUE(batch->json);
  EXPECT_EQ(batch->threads, 3u);
  EXPECT_TRUE(batch->batch());

  const auto one = ParseCommandLine({"--headless", "a.ply"}, error);
  ASSERT_TRUE(one) << error;
  // Headless with a single file and no --json stays a plain run, with the current folder as its
  // default output and the thread count left unset rather than 0.
  EXPECT_FALSE(one->batch());
  EXPECT_EQ(one->out, ".");
  EXPECT_FALSE(one->threads);
  // One file with --json is a batch too: its outputs go to OUT/a.ply/ like any batch's.
  const auto one_json = ParseCommandLine({"--headless", "--json", "a.ply"}, error);
  ASSERT_TRUE(one_json) << error;
  EXPECT_TRUE(one_json->batch());

  const auto thumbnail = ParseCommandLine({"--threads", "1", "--thumbnail", "128", "in.stl", "out.png"}, error);
  ASSERT_TRUE(thumbnail) << error;
  EXPECT_EQ(thumbnail->thumbnail_size, 128);
  // The two positional arguments part ways here: the input joins the object files and the
  // picture's path gets a field of its own.
  EXPECT_EQ(thumbnail->object_files, std::vector<std::string>{"in.stl"});
  EXPECT_EQ(thumbnail->thumbnail_output, "out.png");
}

TEST(CommandLine, RefusedCombinationsSayWhy) {
  // The sizes 0 and 4097 lie just outside the range 1..4096. An empty value after --out and no
  // value at all are told apart by their messages.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"a.ply", "b.obj"}, "several object files are a batch run, which needs --headless"},
      {{"--json", "a.ply"}, "--json is for batch runs, which need --headless"},
      {{"--headless", "--json"}, "--json needs the object files to run"},
      {{"--headless", "--threads", "0"}, "bad --threads '0' (expected 1..1024)"},
      {{"--headless", "--threads", "many"}, "bad --threads 'many'"},
      {{"--headless", "--out", ""}, "--out needs a folder"},
      {{"--headless", "--out"}, "option --out needs a value"},
      {{"--thumbnail", "0", "a", "b.png"}, "bad --thumbnail size '0' (expected 1..4096)"},
      {{"--thumbnail", "4097", "a", "b.png"}, "bad --thumbnail size '4097'"},
      {{"--thumbnail", "64", "a"}, "--thumbnail takes SIZE INPUT OUTPUT.png"},
      {{"--thumbnail", "64", "a", "b", "c"}, "--thumbnail takes SIZE INPUT OUTPUT.png"},
      {{"--thumbnail", "64", "--script", "s", "a", "b.png"}, "--thumbnail takes no --script"},
      {{"--thumbnail", "64", "--out", "d", "a", "b.png"}, "--thumbnail takes no --script, --json, --out"},
  };
  for (const auto& [args, message] : cases) {
    // A fresh string for each row, so a message left by an earlier row cannot satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, error)) << message;
    // The search is for a part of the message, so a row may give only its beginning, as "bad
    // --threads 'many'" does.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace varnel::app
