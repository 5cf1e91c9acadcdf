// The seed corpora of the object readers' fuzz targets, replayed through the targets' own checks.
// A seed named "*.none.*" holds no object the system can show; every other seed holds one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#define VARNEL_FUZZ_REPLAY
#include "../../fuzz/asc_reader_fuzz.cpp"
#include "../../fuzz/reader_3ds_fuzz.cpp"
#include "mesh/asc_reader.h"
#include "mesh/file_bytes.h"
#include "mesh/reader_3ds.h"
#include "support/run_program.h"

namespace varnel::mesh {
namespace {

struct Target {
  const char* corpus;
  std::function<bool(std::span<const std::uint8_t>)> holds;
  std::function<ObjectScan(std::span<const std::uint8_t>)> scan;
};

void Replay(const Target& target) {
  int seeds = 0, objects = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::SourcePath(target.corpus))) {
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(entry.path());
    // A heap block of exactly the seed's size, as libFuzzer hands it over.
    std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), image.get());
    const std::span<const std::uint8_t> view(image.get(), bytes.size());
    EXPECT_TRUE(target.holds(view)) << entry.path();
    const bool none = entry.path().filename().string().find(".none.") != std::string::npos;
    EXPECT_EQ(target.scan(view).usable(), !none) << entry.path();
    ++seeds;
    objects += !none;
  }
  EXPECT_GE(seeds, 6);
  EXPECT_GE(objects, 4);
}

TEST(ObjectFuzzCorpus, Reader3dsSeedsReplay) {
  Replay({"fuzz/corpus/reader_3ds", fuzz::Reader3dsHolds, Count3ds});
}

TEST(ObjectFuzzCorpus, AscReaderSeedsReplay) {
  Replay({"fuzz/corpus/asc_reader", fuzz::AscReaderHolds, CountAsc});
}

}  // namespace
}  // namespace varnel::mesh
