// Test support for the interchange-format readers: a read from a heap copy of exactly the image's
// size into arrays of exactly the placed counts (so that AddressSanitizer sees an overread or an
// overwrite), with the MeshStore invariant checked; every truncation of a file; and a read under
// a Memory that refuses every block, for files that must be refused before anything is obtained.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/file_bytes.h"
#include "mesh/mesh_reading.h"
#include "platform/memory.h"
#include "support/run_program.h"

namespace varnel::test {

using Reader = std::function<mesh::MeshReadResult(std::span<const std::uint8_t>, platform::Memory&, const mesh::MeshPlacer&)>;

struct ReadBack {
  mesh::MeshReadResult result;
  std::vector<math::Vec3> vertices;
  std::vector<mesh::Face> faces;
  bool placed = false;
};

inline std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }
// A file of tests/data/objects.
inline std::vector<std::uint8_t> ObjectDataFile(const std::string& name) {
  return ReadFileBytes(SourcePath("tests/data/objects/" + name));
}

inline ReadBack ReadImage(const Reader& reader, const std::vector<std::uint8_t>& image, platform::Memory& memory) {
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[image.size() ? image.size() : 1]);
  if (!image.empty()) std::memcpy(copy.get(), image.data(), image.size());
  ReadBack r;
  const mesh::MeshPlacer place = [&r](mesh::ObjectCounts counts) -> std::optional<mesh::MeshSpans> {
    r.placed = true;
    r.vertices.assign(counts.vertex_count, math::Vec3{-7, -7, -7});
    r.faces.assign(counts.face_count, mesh::Face{{0xDEADu, 0xDEADu, 0xDEADu}});
    return mesh::MeshSpans{r.vertices, r.faces};
  };
  r.result = reader({copy.get(), image.size()}, memory, place);
  if (r.result.ok) {
    EXPECT_TRUE(r.placed);
    EXPECT_EQ(r.vertices.size(), r.result.counts.vertex_count);
    EXPECT_EQ(r.faces.size(), r.result.counts.face_count);
    EXPECT_GT(r.faces.size(), 0u);
    for (const mesh::Face& f : r.faces)
      for (int k = 0; k < 3; ++k) EXPECT_LT(f[k], r.vertices.size()) << "a face index past the vertices";
  } else {
    EXPECT_FALSE(r.result.reason.empty()) << "a refusal without a reason";
  }
  return r;
}

inline ReadBack ReadImage(const Reader& reader, const std::vector<std::uint8_t>& image) {
  platform::Memory memory;
  return ReadImage(reader, image, memory);
}

// Every proper prefix of the image read from a fresh buffer: each is read or refused, never
// crashes or overreads, and keeps the invariant. Returns the results by prefix length.
inline std::vector<mesh::MeshReadResult> ReadEveryTruncation(const Reader& reader, const std::vector<std::uint8_t>& image) {
  std::vector<mesh::MeshReadResult> results;
  for (std::size_t n = 0; n < image.size(); ++n)
    results.push_back(ReadImage(reader, std::vector<std::uint8_t>(image.begin(), image.begin() + n)).result);
  return results;
}

// The reason a read gives under a Memory that refuses every block: the file must be refused by
// its own checks before anything is obtained or placed (a MemoryFailure fails the test).
inline std::string RefusalWithoutMemory(const Reader& reader, const std::vector<std::uint8_t>& image) {
  platform::Memory memory;
  memory.FailAfter(0);
  try {
    const ReadBack r = ReadImage(reader, image, memory);
    EXPECT_FALSE(r.result.ok);
    EXPECT_FALSE(r.placed);
    return r.result.reason;
  } catch (const platform::MemoryFailure&) {
    ADD_FAILURE() << "a block was asked for before the file was refused";
    return {};
  }
}

// One row of a reader's table: the text reads into exactly `faces`, or, when `faces` is empty,
// is refused with a reason that contains `reason`.
inline void ExpectFacesOrRefusal(const Reader& reader, const std::string& name, const std::string& text,
                                 const std::vector<mesh::Face>& faces, const std::string& reason) {
  const ReadBack r = ReadImage(reader, BytesOf(text));
  if (faces.empty()) {
    EXPECT_FALSE(r.result.ok) << name;
    EXPECT_NE(r.result.reason.find(reason), std::string::npos) << name << ": " << r.result.reason;
  } else {
    EXPECT_TRUE(r.result.ok) << name << ": " << r.result.reason;
    EXPECT_EQ(r.faces, faces) << name;
  }
}

}  // namespace varnel::test
