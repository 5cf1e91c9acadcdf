// Test support: child processes, temporary files and PNG reading.

#include "support/run_program.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

// Runs a program as a child process and collects its exit code and output, and gives tests scratch
// files and decoded screenshots to work with. Scratch paths and the captured output all lie under
// one directory per test process. A run goes through files: the child writes its two streams
// there, the parent waits for it to end and then reads them back whole. Pictures come back as
// packed 32-bit pixels, or as an empty picture when the file can't be decoded.
extern char** environ;

namespace varnel::test {

namespace {

// A file that can't be opened gives "", so a child that never started simply has empty output.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path TempRoot() {
  const char* base = std::getenv("TMPDIR");
  // The process id keeps test processes running at the same time out of each other's files.
  std::filesystem::path root = std::filesystem::path(base ? base : "/tmp") / ("varnel-tests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  return root;
}

}  // namespace

std::string SourcePath(const std::string& relative) { return std::string(VARNEL_SOURCE_DIR) + "/" + relative; }

// Starts empty: whatever an earlier call left under this name is deleted, so make the directory
// before writing files into it.
std::string MakeTempDirectory(const std::string& name) {
  const std::filesystem::path dir = TempRoot() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string WriteTempFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path = TempRoot() / name;
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the text is on file before
  // the path is handed out.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

ProgramRun RunVarnel(const std::vector<std::string>& args, const std::string& working_directory) {
  return RunProgram(VARNEL_PROGRAM, args, working_directory);
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& working_directory, const std::vector<std::string>& environment) {
  static int counter = 0;
  const std::string stem = (TempRoot() / ("run" + std::to_string(++counter))).string();
  const std::string out_path = stem + ".out", err_path = stem + ".err";
  std::vector<std::string> argv_strings = {program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into argv_strings, which must not grow from here on; the same holds for
  // env_strings below.
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // An added entry replaces the inherited one of the same name: "TMPDIR=/x" keeps out
    // "TMPDIR=/tmp", as only the part before '=' is compared.
    const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string& added) {
      const std::size_t name_end = added.find('=');
      return entry.substr(0, entry.find('=')) == std::string_view(added).substr(0, name_end);
    });
    if (!replaced) env_strings.emplace_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files instead of pipes, so a child with much output never blocks on a full pipe while the
  // parent is waiting.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in order: the output files are opened before the directory changes, so their
  // paths resolve from the parent's directory, but a relative program path resolves from the new
  // one.
  if (!working_directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_directory.c_str());
  pid_t pid = 0;
  ProgramRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // A signal may interrupt the wait; the child is still running then, so wait again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal is reported as a shell does: signal 11 gives 139.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadAll(out_path);
  run.err = ReadAll(err_path);
  return run;
}

namespace {

// The rows of an 8-bit RGB image into the picture. Out of line, so that the frame holding
// libpng's setjmp keeps no inlined container code whose locals a longjmp could leave stale.
[[gnu::noinline]] void ReadRgbRows(png_structp png, Picture& picture, int width, int height) {
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  picture.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    // Red goes to bits 16..23 and blue to the lowest byte: the bytes 255, 128, 0 become 0xFF8000.
    for (int x = 0; x < width; ++x)
      picture.pixels[static_cast<std::size_t>(y) * width + x] =
          (std::uint32_t{row[3 * x]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) | row[3 * x + 2];
  }
  picture.width = width;
  picture.height = height;
}

}  // namespace

Picture ReadPng(const std::string& path) {
  Picture picture;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return picture;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // With no error handlers given, libpng reports an error in any later call by jumping back here,
  // where setjmp then returns non-zero and this branch cleans up.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return Picture{};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  // Other colour types or depths are not converted: the picture keeps its initial state, so a test
  // should check the width first.
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8)
    ReadRgbRows(png, picture, width, height);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return picture;
}

}  // namespace varnel::test
