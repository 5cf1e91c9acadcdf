// JSON text: string escaping with UTF-8 validation, and the object builder.

#include "platform/json_text.h"

#include <charconv>
#include <cmath>

namespace varnel::platform {

namespace {

constexpr char kHex[] = "0123456789abcdef";
// Written as the six ASCII characters of a JSON escape, not as U+FFFD's three UTF-8 bytes.
constexpr std::string_view kReplacement = "\\ufffd";

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `rest`, or 0 when none starts there.
std::size_t ValidSequence(std::string_view rest) {
  // Read as unsigned, because a signed char would turn bytes from 0x80 up negative and the range
  // tests below would fail. `rest` must hold at least one byte.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
  const unsigned char lead = b(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // the surrogates U+D800..U+DFFF
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;  // a continuation byte, C0/C1 (overlong) or F5..FF
  }
  // The length is tested first, so that a sequence cut off by the end of the text is refused
  // before its second byte is read.
  if (rest.size() < length || b(1) < low || b(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!Continuation(b(i))) return 0;
  return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
  out.push_back('"');
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80) {
      const std::size_t n = ValidSequence(bytes.substr(i));
      if (n == 0) {
        out.append(kReplacement);
        ++i;
      } else {
        out.append(bytes.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out.append("\\u00");
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

void JsonObject::Key(std::string_view key) {
  // The text starts as "{", so a length of 1 means that no member has been added yet and no comma
  // is due. Repeated keys are not looked for.
  if (text_.size() > 1) text_.push_back(',');
  AppendJsonString(text_, key);
  text_.push_back(':');
}

JsonObject& JsonObject::String(std::string_view key, std::string_view value) {
  Key(key);
  AppendJsonString(text_, value);
  return *this;
}

JsonObject& JsonObject::Number(std::string_view key, std::int64_t value) {
  Key(key);
  text_.append(std::to_string(value));
  return *this;
}

JsonObject& JsonObject::Number(std::string_view key, std::uint64_t value) {
  Key(key);
  text_.append(std::to_string(value));
  return *this;
}

JsonObject& JsonObject::Number(std::string_view key, double value) {
  // JSON has no NaN or infinity. This comes before Key because Null writes the key itself; the
  // other order would write it twice.
  if (!std::isfinite(value)) return Null(key);
  Key(key);
  // The shortest form of a double takes at most 24 characters (-2.2250738585072014e-308), so the
  // conversion cannot run out of room.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text_.append(digits, end);
  return *this;
}

JsonObject& JsonObject::Bool(std::string_view key, bool value) {
  Key(key);
  text_.append(value ? "true" : "false");
  return *this;
}

JsonObject& JsonObject::Null(std::string_view key) {
  Key(key);
  text_.append("null");
  return *this;
}

JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
  Key(key);
  // Appended unescaped and unchecked: the caller must pass exactly one complete JSON value, or the
  // whole object stops being valid.
  text_.append(json);
  return *this;
}

// The range is half-open; when both pointers are equal the result is "[]".
std::string JsonStringArray(const std::string* begin, const std::string* end) {
  std::string text = "[";
  for (const std::string* s = begin; s != end; ++s) {
    if (s != begin) text.push_back(',');
    AppendJsonString(text, *s);
  }
  return text + "]";
}

}  // namespace varnel::platform
