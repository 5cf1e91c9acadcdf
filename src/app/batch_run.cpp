// Batch runs: one forked process per file, its figures and files sent back through a memory
// file, its standard output caught in another when the lines are JSON.

#include "app/batch_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/exit_codes.h"
#include "app/memory_room.h"
#include "app/statistics_json.h"
#include "app/system.h"
#include "platform/files.h"
#include "platform/json_text.h"

namespace varnel::app {

namespace {

// A memory file: an anonymous file the child writes and the parent reads after the child ends,
// so that neither ever waits on the other.
int MemoryFile(const char* name) { return ::memfd_create(name, MFD_CLOEXEC); }

std::string ReadAll(int fd) {
  std::string text;
  if (::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// An object's members without its braces.
std::string Members(const platform::JsonObject& object) {
  const std::string text = object.Text();
  return text.substr(1, text.size() - 2);
}

// The child's record: the statistics members and the files, as an object's members without its
// braces, ready to be set into the line.
std::string RecordOf(const System& system, int code) {
  platform::JsonObject record;
  // Without an object read, or after "Memory fail.", the figures describe nothing.
  if (code == kExitReadError || code == kExitMemory)
    AddNullStatisticsMembers(record);
  else
    AddStatisticsMembers(record, system);
  const std::vector<std::string>& files = system.output.written;
  record.Raw("files", platform::JsonStringArray(files.data(), files.data() + files.size()));
  record.Number("memory_refusals", std::uint64_t{MemoryRefusals(system)});
  return Members(record);
}

// The run of one file in the child process; never returns.
[[noreturn]] void RunChild(const SessionOptions& session, const std::string& file, const std::string& folder,
                           pid_t parent, int record_fd, int output_fd) {
  // A batch that is stopped stops the run it is waiting for.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(kExitBadInput);
  if (output_fd >= 0 && ::dup2(output_fd, STDOUT_FILENO) < 0) ::_exit(kExitBadInput);
  SessionOptions mine = session;
  mine.start.object_file = file;
  mine.start.output_directory = folder;
  bool refused = false;
  const int code = RunSession(std::move(mine), [&](System& system, int status) {
    refused = MemoryRefusals(system) > 0;
    const std::string record = RecordOf(system, status);
    platform::WriteFully(record_fd, {reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
  });
  std::fflush(stdout);
  std::fflush(stderr);
  // A command refused for want of memory left the object as it was and the script went on, so
  // the session ended well, and a start-up object too large for the budget ends as a file that
  // cannot be used; the batch still reports either run as short of memory.
  ::_exit(refused && (code == kExitOk || code == kExitReadError) ? kExitMemory : code);
}

struct FileRun {
  RunStatus status = RunStatus::Ok;
  std::string record;  // the child's members; empty when it sent none
  std::string output;  // what it printed, when caught
  std::string folder;
  double seconds = 0;
};

FileRun RunFile(const SessionOptions& session, const std::string& file, const std::string& out, bool catch_output) {
  FileRun run;
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  const std::optional<std::string> folder = ClaimFolder(out, FolderNameOf(file), error);
  if (!folder) {
    std::fprintf(stderr, "varnel: %s: cannot make its output folder in %s: %s\n", file.c_str(), out.c_str(), error.c_str());
    run.status = RunStatus::OutputError;
    return run;
  }
  run.folder = *folder;
  const int record_fd = MemoryFile("varnel-record");
  const int output_fd = catch_output ? MemoryFile("varnel-output") : -1;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t parent = ::getpid();
  const pid_t pid = record_fd < 0 || (catch_output && output_fd < 0) ? -1 : ::fork();
  if (pid == 0) RunChild(session, file, *folder, parent, record_fd, output_fd);
  int wait_status = 0;
  if (pid < 0) {
    std::fprintf(stderr, "varnel: %s: cannot start its run: %s\n", file.c_str(), std::strerror(errno));
    run.status = RunStatus::Crashed;
  } else {
    while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    run.status = RunStatusOfWait(wait_status);
    if (WIFSIGNALED(wait_status))
      std::fprintf(stderr, "varnel: %s: the run ended by signal %d (%s)\n", file.c_str(), WTERMSIG(wait_status),
                   strsignal(WTERMSIG(wait_status)));
    run.record = ReadAll(record_fd);
    if (output_fd >= 0) run.output = ReadAll(output_fd);
  }
  if (record_fd >= 0) ::close(record_fd);
  if (output_fd >= 0) ::close(output_fd);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

std::string JsonLine(const std::string& file, const FileRun& run) {
  platform::JsonObject head;
  head.String("file", file).String("status", RunStatusName(run.status));
  platform::JsonObject unknown;
  if (run.record.empty()) {
    AddNullStatisticsMembers(unknown);
    unknown.Null("files");
  }
  platform::JsonObject tail;
  if (run.folder.empty())
    tail.Null("folder");
  else
    tail.String("folder", run.folder);
  tail.Number("seconds", std::round(run.seconds * 1e6) / 1e6);
  if (!run.output.empty()) tail.String("output", run.output);
  std::string line = "{";
  line.append(Members(head)).append(",");
  line.append(run.record.empty() ? Members(unknown) : run.record).append(",");
  line.append(Members(tail)).append("}");
  return line;
}

}  // namespace

std::string_view RunStatusName(RunStatus status) {
  switch (status) {
    case RunStatus::Ok: return "ok";
    case RunStatus::Unreadable: return "unreadable";
    case RunStatus::ScriptError: return "script error";
    case RunStatus::Memory: return "memory";
    case RunStatus::Crashed: return "crashed";
    case RunStatus::OutputError: return "output error";
  }
  return "crashed";
}

RunStatus RunStatusOfWait(int wait_status) {
  if (!WIFEXITED(wait_status)) return RunStatus::Crashed;
  switch (WEXITSTATUS(wait_status)) {
    case kExitOk: return RunStatus::Ok;
    case kExitReadError: return RunStatus::Unreadable;
    case kExitBadInput: return RunStatus::ScriptError;
    // A run refused for want of memory, whether a block could not be obtained or a memory
    // budget would be passed, ends with this status.
    case kExitMemory: return RunStatus::Memory;
    default: return RunStatus::Crashed;
  }
}

std::string FolderNameOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return "object";
  return name;
}

std::optional<std::string> ClaimFolder(const std::string& out, const std::string& name, std::string& error) {
  const std::string base = (out.empty() ? std::string(".") : out) + (out.ends_with('/') ? "" : "/") + name;
  for (int n = 1; n <= 100000; ++n) {
    const std::string path = n == 1 ? base : base + "-" + std::to_string(n);
    if (::mkdir(path.c_str(), 0777) == 0) return path;
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return std::nullopt;
    }
  }
  error = "every name is taken";
  return std::nullopt;
}

int RunBatch(const SessionOptions& session, const std::vector<std::string>& files, const std::string& out, bool json) {
  bool all_ok = true;
  for (const std::string& file : files) {
    const FileRun run = RunFile(session, file, out, json);
    all_ok &= run.status == RunStatus::Ok;
    if (json) {
      const std::string line = JsonLine(file, run) + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
    }
  }
  return all_ok ? kExitOk : kExitSomeFilesFailed;
}

}  // namespace varnel::app
