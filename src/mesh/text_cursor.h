// A bounds-checked cursor over a text file image, for the line-and-number formats (OBJ, OFF,
// ASCII PLY and STL): it reads blanks, tokens, numbers and line ends and never looks outside the
// image. Numbers go through std::from_chars, so that they read the same in every locale.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

namespace varnel::mesh {

class TextCursor {
 public:
  TextCursor() = default;
  explicit TextCursor(std::span<const std::uint8_t> bytes)
      : begin_(reinterpret_cast<const char*>(bytes.data())), at_(begin_), end_(begin_ + bytes.size()) {}
  TextCursor(const char* begin, const char* end) : begin_(begin), at_(begin), end_(end) {}

  bool at_end() const { return at_ == end_; }
  std::size_t position() const { return static_cast<std::size_t>(at_ - begin_); }
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - at_); }
  // The byte under the cursor, 0 at the end.
  char Peek() const { return at_ < end_ ? *at_ : '\0'; }
  char PeekAt(std::size_t ahead) const { return ahead < remaining() ? at_[ahead] : '\0'; }
  void Advance(std::size_t count) { at_ += count < remaining() ? count : remaining(); }

  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
  // Blanks within the line (never the line end).
  void SkipBlanks() {
    while (at_ < end_ && IsBlank(*at_)) ++at_;
  }
  // Blanks and line ends.
  void SkipSpace() {
    while (at_ < end_ && (IsBlank(*at_) || *at_ == '\n')) ++at_;
  }
  // At the end of the image or of a line ('\n', after blanks were skipped).
  bool AtLineEnd() const { return at_ == end_ || *at_ == '\n'; }
  // Past the next '\n' (or to the end of the image).
  void NextLine() {
    const void* newline = std::memchr(at_, '\n', remaining());
    at_ = newline ? static_cast<const char*>(newline) + 1 : end_;
  }
  // The rest of the line, without the '\n' and a '\r' before it; the cursor stays.
  std::string_view RestOfLine() const {
    const void* newline = std::memchr(at_, '\n', remaining());
    const char* stop = newline ? static_cast<const char*>(newline) : end_;
    if (stop > at_ && stop[-1] == '\r') --stop;
    return {at_, static_cast<std::size_t>(stop - at_)};
  }
  // The run of bytes up to the next blank or line end (empty at one).
  std::string_view Token() {
    const char* start = at_;
    while (at_ < end_ && !IsBlank(*at_) && *at_ != '\n') ++at_;
    return {start, static_cast<std::size_t>(at_ - start)};
  }
  // Tests whether the word is at the cursor and followed by a blank, a line end or the image end.
  bool AtWord(std::string_view word) const {
    if (word.size() > remaining() || std::memcmp(at_, word.data(), word.size()) != 0) return false;
    return WordEndsAt(word.size());
  }
  // The same in any letter case of ASCII; `lower_word` is given in lower case.
  bool AtWordAnyCase(std::string_view lower_word) const {
    return lower_word.size() <= remaining() && SameWordAnyCase({at_, lower_word.size()}, lower_word) &&
           WordEndsAt(lower_word.size());
  }
  // Whether `text` is `lower_word` in some letter case of ASCII (bytes past 'z' only as themselves).
  static bool SameWordAnyCase(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
      if (c != lower_word[i]) return false;
    }
    return true;
  }

  // A decimal number after blanks: an optional sign, digits, a fraction and an exponent (also
  // "inf" and "nan", which the readers make finite). False, not moving, when none is there or
  // the number does not end at a blank, a line end or `also_ends`.
  bool Number(double& value, char also_ends = '\n') {
    SkipBlanks();
    const char* start = at_;
    if (start < end_ && *start == '+') ++start;
    const auto [stop, error] = std::from_chars(start, end_, value);
    if (error == std::errc::result_out_of_range) {
      // Beyond the double range: a negative exponent makes it 0, else its sign gives the
      // direction of an infinity, which the readers clamp.
      const std::string_view text(start, static_cast<std::size_t>(stop - start));
      const std::size_t e = text.find_first_of("eE");
      if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-')
        value = 0.0;
      else
        value = (*start == '-') ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
      return false;
    }
    if (!EndsToken(stop, also_ends)) return false;
    at_ = stop;
    return true;
  }
  // A decimal integer after blanks, with an optional sign; false as for Number.
  bool Integer(std::int64_t& value, char also_ends = '\n') {
    SkipBlanks();
    const char* start = at_;
    if (start < end_ && *start == '+') ++start;
    const auto [stop, error] = std::from_chars(start, end_, value);
    if (error != std::errc() || !EndsToken(stop, also_ends)) return false;
    at_ = stop;
    return true;
  }

 private:
  // A word of `size` bytes at the cursor ends at a blank, a line end or the image end.
  bool WordEndsAt(std::size_t size) const {
    const char next = PeekAt(size);
    return next == '\0' || next == '\n' || IsBlank(next);
  }
  bool EndsToken(const char* stop, char also_ends) const {
    return stop == end_ || IsBlank(*stop) || *stop == '\n' || *stop == also_ends;
  }

  const char* begin_ = nullptr;
  const char* at_ = nullptr;
  const char* end_ = nullptr;
};

}  // namespace varnel::mesh
