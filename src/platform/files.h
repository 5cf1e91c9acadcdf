// Whole-file reads and writes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/memory.h"

namespace varnel::platform {

// A file image: the bytes of a whole file, with their count. The block has spare_bytes of zeroed
// room after the data.
struct FileImage {
  Block<std::uint8_t> bytes;
  std::size_t size = 0;
  std::span<const std::uint8_t> view() const { return {bytes.data(), size}; }
};

// Reads a whole regular file through memory; nothing when it cannot be opened, sized or read,
// is not a regular file (a FIFO, a device, a directory: refused without waiting on it) or holds
// more than `largest` bytes (nothing is obtained for it then). Raises MemoryFailure when the
// block cannot be obtained.
std::optional<FileImage> ReadWholeFile(Memory& memory, const std::string& path, std::size_t spare_bytes = 0,
                                       std::uint64_t largest = UINT64_MAX);

// A regular file's size and its first bytes (up to `count`), read without reading the rest, so
// that a file can be judged by its size and header before it is read; nothing when ReadWholeFile
// could not read it either.
struct FileStart {
  std::uint64_t size = 0;
  std::vector<std::uint8_t> bytes;
};
std::optional<FileStart> ReadFileStart(const std::string& path, std::size_t count);
// Writes the bytes into a new file beside `path` and renames it to `path` once every byte is
// written and the file closed, so that the path holds either what it held before or all of the
// bytes, never a part of them. Returns the empty string on success, else the system's reason
// ("Permission denied", "No such file or directory", "Is a directory", "No space left on
// device"); nothing is left behind on failure.
std::string ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);
// Writes every byte to the descriptor from its current position, going on after an interrupted
// write. Returns 0 on success, else the system's error number (ENOSPC when a write takes nothing).
int WriteFully(int fd, std::span<const std::uint8_t> bytes);
// Makes the folder, and the folders above it that are missing, and checks that a file can be
// created in it (by creating and removing one). Returns the empty string when it can, else why
// not ("Not a directory", "Permission denied", "Read-only file system").
std::string PrepareWritableFolder(const std::string& path);
// ReplaceFile, true on success.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Why ReadWholeFile cannot read the path, for messages: the system's reason for a file that
// cannot be opened ("No such file or directory", "Permission denied"), "a directory" or "not a
// regular file", or "a read error" when it opens but cannot be read whole.
std::string ReadFailureReason(const std::string& path);

}  // namespace varnel::platform
