// JSON text for the program's machine-readable output (the batch lines, "stats json"): strings
// escaped so that any bytes give valid JSON, and objects built key by key in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::platform {

// Appends the bytes as a JSON string, quotes included. The quote, the backslash and every control
// byte are escaped (\n, \t ... or \u00XX); valid UTF-8 passes through; each byte that is not part
// of a valid UTF-8 sequence (a stray continuation byte, an overlong form, a surrogate, a code
// point past U+10FFFF, a cut sequence) becomes U+FFFD, so that the text is always valid UTF-8.
void AppendJsonString(std::string& out, std::string_view bytes);

// A JSON object; members appear in the order they are added. Keys are the program's own words.
class JsonObject {
 public:
  JsonObject& String(std::string_view key, std::string_view value);
  JsonObject& Number(std::string_view key, std::int64_t value);
  JsonObject& Number(std::string_view key, std::uint64_t value);
  JsonObject& Number(std::string_view key, std::uint32_t value) { return Number(key, std::uint64_t{value}); }
  JsonObject& Number(std::string_view key, int value) { return Number(key, std::int64_t{value}); }
  // The shortest text that reads back to the same double; null when it is not finite.
  JsonObject& Number(std::string_view key, double value);
  JsonObject& Bool(std::string_view key, bool value);
  JsonObject& Null(std::string_view key);
  // A value that is already JSON text (an object or an array built elsewhere).
  JsonObject& Raw(std::string_view key, std::string_view json);
  // The value, or null when there is none.
  template <class T>
  JsonObject& Optional(std::string_view key, const std::optional<T>& value) {
    if (!value) return Null(key);
    if constexpr (std::is_same_v<T, bool>)
      return Bool(key, *value);
    else
      return Number(key, *value);
  }

  // "{...}", no spaces, no line break.
  std::string Text() const { return text_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string text_ = "{";
};

// A JSON array of strings.
std::string JsonStringArray(const std::string* begin, const std::string* end);

}  // namespace varnel::platform
