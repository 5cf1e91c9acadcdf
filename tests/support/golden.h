// Test support for golden pictures: small exact pictures kept under tests/data/golden, listed in
// its MANIFEST with a digest of every 32-bit plane word (the PNG keeps only what is shown), and
// rewritten only when VARNEL_UPDATE_GOLDEN=1 is set:
//
//   VARNEL_UPDATE_GOLDEN=1 build/release/tests/varnel_tests --gtest_filter='Golden*'
//
// then look at the new pictures before committing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::test {

// A picture of width x height 32-bit pixels (blue in the lowest byte) and the words of any
// other plane that must stay the same (depths), digested beside it.
struct GoldenPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> colour;
  std::vector<std::uint32_t> other;
};

// FNV-1a over the words, 64 bits, as 16 hexadecimal digits.
std::string Digest(const std::vector<std::uint32_t>& words);

// Compares the picture with the golden one of this name (or, when updating, writes it and its
// manifest line). Returns "" on a match, else what differs: the size, the number of pixels
// whose shown colour differs with the first one, or the digests.
std::string CompareWithGolden(const std::string& name, const std::string& description, const GoldenPicture& picture);

// The names in the manifest, in its order.
std::vector<std::string> GoldenManifestNames();

}  // namespace varnel::test
