// Whole-file reads and writes with POSIX calls.

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace varnel::platform {

namespace {

// Opens a file to read without waiting: a FIFO with no writer (or a device) would block open(2)
// for ever, so the file is opened non-blocking and its type looked at before anything is read.
int OpenToRead(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

}  // namespace

std::optional<FileImage> ReadWholeFile(Memory& memory, const std::string& path,
                                       std::size_t spare_bytes) {
  const int fd = OpenToRead(path);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  FileImage image;
  try {
    image.bytes = memory.ObtainElements<std::uint8_t>(size, spare_bytes);
  } catch (...) {
    ::close(fd);
    throw;
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, image.bytes.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return std::nullopt;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  image.size = size;
  return image;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0;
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
