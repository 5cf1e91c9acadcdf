// A bounds-checked cursor over a file image. Every reader of outside files goes through it: each
// read checks the bytes that remain first and latches a failure instead of reading past the end,
// and a nested region gets its own cursor that cannot reach past its parent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace varnel::mesh {

class ByteCursor {
 public:
  ByteCursor() = default;
  // A cursor at offset 0 of the bytes; it never reads outside them.
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool at_end() const { return position_ == bytes_.size(); }
  // True once a read, skip or seek asked for bytes that are not there; it stays set.
  bool failed() const { return failed_; }

  // Moves to an offset of the view. An offset past the end fails and leaves the cursor at the end.
  void Seek(std::size_t offset) {
    if (offset > bytes_.size()) {
      failed_ = true;
      offset = bytes_.size();
    }
    position_ = offset;
  }
  void Skip(std::size_t count) {
    if (count > remaining()) {
      failed_ = true;
      position_ = bytes_.size();
      return;
    }
    position_ += count;
  }

  // Little-endian reads; 0 and a latched failure when the bytes are missing (nothing is consumed).
  std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1)); }
  std::uint16_t U16le() { return static_cast<std::uint16_t>(Read(2)); }
  std::uint32_t U32le() { return static_cast<std::uint32_t>(Read(4)); }
  float F32le() {
    const std::uint32_t bits = U32le();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // An unsigned integer of 1 to 8 bytes in either byte order; 0 and a latched failure when the
  // bytes are missing.
  std::uint64_t Uint(std::size_t count, bool big_endian) {
    if (count > remaining()) {
      failed_ = true;
      return 0;
    }
    std::uint64_t value = 0;
    const std::uint8_t* at = bytes_.data() + position_;
    if (big_endian)
      for (std::size_t i = 0; i < count; ++i) value = (value << 8) | at[i];
    else
      for (std::size_t i = count; i-- > 0;) value = (value << 8) | at[i];
    position_ += count;
    return value;
  }
  // The same without moving and without failing: 0 when the bytes at offset + position are missing.
  std::uint32_t PeekU16le(std::size_t ahead = 0) const { return static_cast<std::uint32_t>(Peek(ahead, 2)); }
  std::uint32_t PeekU32le(std::size_t ahead = 0) const { return static_cast<std::uint32_t>(Peek(ahead, 4)); }
  // The byte at an offset of the view; 0 outside it.
  std::uint8_t ByteAt(std::size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

  // A cursor over the next `length` bytes (the parent does not move). Asking for more than
  // remains fails the parent and gives an empty, failed cursor.
  ByteCursor Sub(std::size_t length) {
    if (length > remaining()) {
      failed_ = true;
      ByteCursor empty;
      empty.failed_ = true;
      return empty;
    }
    return ByteCursor(bytes_.subspan(position_, length));
  }

  // The offset of the first occurrence of text at or after `from`, or npos.
  std::size_t Find(std::string_view text, std::size_t from) const {
    if (text.empty() || from >= bytes_.size() || text.size() > bytes_.size() - from) return npos;
    const std::size_t last = bytes_.size() - text.size();
    const auto first = static_cast<std::uint8_t>(text[0]);
    for (std::size_t i = from; i <= last; ++i) {
      const void* hit = std::memchr(bytes_.data() + i, first, last - i + 1);
      if (!hit) return npos;
      i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes_.data());
      if (std::memcmp(bytes_.data() + i, text.data(), text.size()) == 0) return i;
    }
    return npos;
  }
  // The offset of the first byte at or after `from` for which the predicate holds, or npos.
  template <class Predicate>
  std::size_t FindIf(Predicate predicate, std::size_t from) const {
    for (std::size_t i = from; i < bytes_.size(); ++i)
      if (predicate(bytes_[i])) return i;
    return npos;
  }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::uint64_t Peek(std::size_t ahead, std::size_t count) const {
    if (ahead > remaining() || count > remaining() - ahead) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes_[position_ + ahead + i]} << (8 * i);
    return value;
  }
  std::uint64_t Read(std::size_t count) {
    if (count > remaining()) {
      failed_ = true;
      return 0;
    }
    const std::uint64_t value = Peek(0, count);
    position_ += count;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace varnel::mesh
