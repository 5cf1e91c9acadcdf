// Test support: colour and depth planes placed flush against inaccessible pages, one before the
// first pixel and one after the last, so that a filler reading or writing even one word outside
// its planes faults in every build (not only under AddressSanitizer, and not only when the
// stray word changes).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "raster/raster_types.h"

namespace varnel::test {

// count words of 4 bytes ending exactly at a no-access page, with another one before the mapping.
class GuardedWords {
 public:
  explicit GuardedWords(std::size_t count) : count_(count) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = count * 4;
    const std::size_t data_pages = (bytes + page - 1) / page;
    size_ = (data_pages + 2) * page;
    void* m = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::runtime_error("mmap");
    base_ = static_cast<char*>(m);
    if (mprotect(base_ + page, data_pages * page, PROT_READ | PROT_WRITE) != 0) throw std::runtime_error("mprotect");
    words_ = base_ + page + data_pages * page - bytes;
  }
  ~GuardedWords() { munmap(base_, size_); }
  GuardedWords(const GuardedWords&) = delete;
  GuardedWords& operator=(const GuardedWords&) = delete;

  template <class T>
  T* As() {
    static_assert(sizeof(T) == 4);
    return reinterpret_cast<T*>(words_);
  }
  std::size_t count() const { return count_; }

 private:
  std::size_t count_;
  std::size_t size_ = 0;
  char* base_ = nullptr;
  char* words_ = nullptr;
};

// Colour and depth planes of exactly width x height pixels, each ending at a no-access page: a
// word touched past the last pixel faults.
struct GuardedCanvas {
  GuardedCanvas(int w, int h) : width(w), height(h), color(Count(w, h)), depth(Count(w, h)) {
    for (std::size_t i = 0; i < color.count(); ++i) {
      color.As<std::uint32_t>()[i] = 0;
      depth.As<std::int32_t>()[i] = 1280000;
    }
  }
  static std::size_t Count(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }
  raster::IntCanvas Int() { return {color.As<std::uint32_t>(), depth.As<std::int32_t>(), width, height}; }
  raster::FloatCanvas Float() {
    for (std::size_t i = 0; i < depth.count(); ++i) depth.As<float>()[i] = 60000.1f;
    return {color.As<std::uint32_t>(), depth.As<float>(), width, height};
  }
  int width, height;
  GuardedWords color, depth;
};

}  // namespace varnel::test
