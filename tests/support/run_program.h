// Test support: run the varnel program as a child process and read what it printed, and read
// the PNG screenshots it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::test {

struct ProgramRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the varnel program (the Release build beside the tests) with the arguments, without a
// shell, in working_directory (empty: the current one).
ProgramRun RunVarnel(const std::vector<std::string>& args, const std::string& working_directory = {});
// The same for another program (for example the varnel_sse3 build), with the environment's
// variables and those of `environment` ("NAME=VALUE", in place of any of the same name).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& working_directory = {}, const std::vector<std::string>& environment = {});
// Writes text to a fresh file in the test's temporary directory and returns its path.
std::string WriteTempFile(const std::string& name, const std::string& text);
// The same for bytes (a binary object or texture file).
inline std::string WriteTempBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  return WriteTempFile(name, std::string(bytes.begin(), bytes.end()));
}
// A fresh, empty temporary directory for one test.
std::string MakeTempDirectory(const std::string& name);
// The path of a file in the source tree (for samples and test data).
std::string SourcePath(const std::string& relative);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// Reads an 8-bit RGB PNG (as the screenshot command writes); width 0 when it cannot.
Picture ReadPng(const std::string& path);

}  // namespace varnel::test
