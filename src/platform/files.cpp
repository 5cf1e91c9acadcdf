// Whole-file reads and writes with POSIX calls.

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace varnel::platform {

namespace {

// Opens a file to read without waiting: a FIFO with no writer (or a device) would block open(2)
// for ever, so the file is opened non-blocking and its type looked at before anything is read.
int OpenToRead(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

// The descriptor of a regular file opened to read, blocking again, with its size; -1 when the
// path is no such file.
int OpenRegularFile(const std::string& path, std::uint64_t& size) {
  const int fd = OpenToRead(path);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  return fd;
}

// Reads `size` bytes from the file's current position; false when it ends first or fails.
bool ReadFully(int fd, std::uint8_t* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, into + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int WriteFully(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::optional<FileStart> ReadFileStart(const std::string& path, std::size_t count) {
  FileStart start;
  const int fd = OpenRegularFile(path, start.size);
  if (fd < 0) return std::nullopt;
  start.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, start.size)));
  const bool read = ReadFully(fd, start.bytes.data(), start.bytes.size());
  ::close(fd);
  if (!read) return std::nullopt;
  return start;
}

std::optional<FileImage> ReadWholeFile(Memory& memory, const std::string& path, std::size_t spare_bytes,
                                       std::uint64_t largest) {
  std::uint64_t file_size = 0;
  const int fd = OpenRegularFile(path, file_size);
  if (fd < 0) return std::nullopt;
  if (file_size > largest || file_size > SIZE_MAX / 2) {
    ::close(fd);
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(file_size);
  FileImage image;
  try {
    image.bytes = memory.ObtainElements<std::uint8_t>(size, spare_bytes);
  } catch (...) {
    ::close(fd);
    throw;
  }
  const bool read = ReadFully(fd, image.bytes.data(), size);
  ::close(fd);
  if (!read) return std::nullopt;
  image.size = size;
  return image;
}

std::string ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // The temporary file is a hidden sibling, so that the rename stays within one file system.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return "not a file name";
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = folder + "." + name + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // O_EXCL: a name another writer holds is never shared; the mode follows the umask as any
    // new file's does.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt >= 100)) return std::strerror(errno);
  }
  int error = WriteFully(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return {};
  ::unlink(temporary.c_str());
  return std::strerror(error);
}

std::string PrepareWritableFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return error.message();
  if (!std::filesystem::is_directory(path, error)) return "Not a directory";
  const std::string probe = path + "/.varnel-probe-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  return ReplaceFile(path, bytes).empty();
}

std::string ReadFailureReason(const std::string& path) {
  const int fd = OpenToRead(path);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  const bool stated = ::fstat(fd, &info) == 0;
  ::close(fd);
  if (stated && S_ISDIR(info.st_mode)) return "a directory";
  if (stated && !S_ISREG(info.st_mode)) return "not a regular file";
  return "a read error";
}

}  // namespace varnel::platform
