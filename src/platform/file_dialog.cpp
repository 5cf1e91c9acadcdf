// The desktop file dialog: zenity or kdialog run as a child process with an argument vector, so
// no part of a file name or pattern is ever read by a shell.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/sdl_platform.h"

extern char** environ;

namespace varnel::platform {

namespace {

// "*.3ds" gives "*.3ds *.3DS"; patterns without letters stay as they are.
std::string BothCases(std::string_view pattern) {
  std::string lower(pattern), upper(pattern);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return lower == upper ? lower : lower + " " + upper;
}

// Runs the program with the arguments and returns its standard output, or nothing when it could
// not be started (started is then false) or ended with a failure (cancelled).
std::optional<std::string> RunAndRead(const std::vector<std::string>& args, bool& started) {
  started = false;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // posix_spawnp reports a missing program as exit status 127 on some C libraries.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return std::nullopt;
  started = true;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::vector<std::string> ZenityArguments(std::span<const FileFilter> filters, std::string_view initial,
                                         DialogPurpose purpose) {
  const bool save = purpose == DialogPurpose::Save;
  std::vector<std::string> args = {"zenity", "--file-selection", save ? "--title=Save" : "--title=Open"};
  if (!initial.empty()) args.push_back("--filename=" + std::string(initial));
  for (const FileFilter& f : filters) {
    const std::string patterns = f.pattern == "*.*" ? std::string("*") : BothCases(f.pattern);
    args.push_back("--file-filter=" + std::string(f.description) + " | " + patterns);
  }
  if (save) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  }
  return args;
}

std::vector<std::string> KdialogArguments(std::span<const FileFilter> filters, std::string_view initial,
                                          DialogPurpose purpose) {
  std::string filter_text;
  for (const FileFilter& f : filters) {
    if (!filter_text.empty()) filter_text += "\n";
    const std::string patterns = f.pattern == "*.*" ? std::string("*") : BothCases(f.pattern);
    filter_text += patterns + "|" + std::string(f.description);
  }
  return {"kdialog", purpose == DialogPurpose::Save ? "--getsavefilename" : "--getopenfilename",
          initial.empty() ? std::string(".") : std::string(initial), filter_text};
}

std::optional<std::string> RunFileDialog(std::span<const FileFilter> filters, std::string_view initial,
                                         bool& dialog_missing, DialogPurpose purpose) {
  dialog_missing = false;
  bool started = false;
  std::optional<std::string> path = RunAndRead(ZenityArguments(filters, initial, purpose), started);
  if (started) return path;
  path = RunAndRead(KdialogArguments(filters, initial, purpose), started);
  if (started) return path;
  dialog_missing = true;
  return std::nullopt;
}

}  // namespace varnel::platform
