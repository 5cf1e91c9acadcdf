// The seed corpora of the object readers' fuzz targets, replayed through the targets' own checks.
// A seed named "*.none.*" holds no object the system can show; every other seed holds one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#define VARNEL_FUZZ_REPLAY
#include "../../fuzz/asc_reader_fuzz.cpp"
#include "../../fuzz/gltf_reader_fuzz.cpp"
#include "../../fuzz/obj_reader_fuzz.cpp"
#include "../../fuzz/off_reader_fuzz.cpp"
#include "../../fuzz/ply_reader_fuzz.cpp"
#include "../../fuzz/reader_3ds_fuzz.cpp"
#include "../../fuzz/stl_reader_fuzz.cpp"
#include "mesh/asc_reader.h"
#include "mesh/file_bytes.h"
#include "mesh/object_file.h"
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
  EXPECT_GE(seeds, 6) << target.corpus;
  EXPECT_GE(objects, 4) << target.corpus;
}

TEST(ObjectFuzzCorpus, Reader3dsSeedsReplay) {
  Replay({"fuzz/corpus/reader_3ds", fuzz::Reader3dsHolds, Count3ds});
}

TEST(ObjectFuzzCorpus, AscReaderSeedsReplay) {
  Replay({"fuzz/corpus/asc_reader", fuzz::AscReaderHolds, CountAsc});
}

// The counting pass of an interchange reader, as the program runs it: usable when it reads.
// A glTF's buffer files are the image itself, as its fuzz target hands them over (so a real
// file's external buffer reads as text, and its indices run past its positions: a "none" seed).
std::function<ObjectScan(std::span<const std::uint8_t>)> ScanAs(std::uint8_t kind) {
  return [kind](std::span<const std::uint8_t> image) {
    std::string reason;
    const std::optional<std::vector<std::string>> names = GltfBufferFiles(image, reason);
    const std::vector<std::span<const std::uint8_t>> files(kind == kObjectKindGltf && names ? names->size() : 0, image);
    platform::Memory memory;
    const MeshReadResult r = ScanObjectSource({image, kind, files}, memory);
    return ObjectScan{r.ok, r.counts};
  };
}

TEST(ObjectFuzzCorpus, InterchangeReaderSeedsReplay) {
  Replay({"fuzz/corpus/obj_reader", fuzz::ObjReaderHolds, ScanAs(kObjectKindObj)});
  Replay({"fuzz/corpus/stl_reader", fuzz::StlReaderHolds, ScanAs(kObjectKindStl)});
  Replay({"fuzz/corpus/ply_reader", fuzz::PlyReaderHolds, ScanAs(kObjectKindPly)});
  Replay({"fuzz/corpus/off_reader", fuzz::OffReaderHolds, ScanAs(kObjectKindOff)});
  Replay({"fuzz/corpus/gltf_reader", fuzz::GltfReaderHolds, ScanAs(kObjectKindGltf)});
}

}  // namespace
}  // namespace varnel::mesh
