// JSON by recursive descent over the text, with the depth and value bounds of the header.

#include "mesh/json_document.h"

#include <charconv>
#include <cmath>

namespace varnel::mesh {

// Parses JSON text into one flat array of values in document order, plus one pool of decoded
// string bytes, and answers lookups on them. The parser writes straight into the document through
// a reference: each value is appended before its contents, and its `end` then records the index
// just past them. So `{"a":[1,2]}` becomes object 0, key 1, array 2 and numbers 3 and 4, with the
// array and the object both ending at 5. The lookups walk from sibling to sibling by jumping to
// `end`. A value is named by its index, and kNone stands for an absent one.
class JsonParser {
 public:
  JsonParser(std::string_view text, JsonDocument& document) : text_(text), doc_(document) {}

  bool Document() {
    SkipSpace();
    if (!Value(0)) return false;
    SkipSpace();
    if (at_ != text_.size()) return Fail("text after the JSON value");
    return true;
  }
  std::string error;

 private:
  // Keeps only the first error, with the byte offset reached so far. It returns false so that a
  // caller can fail and leave in one statement.
  bool Fail(const std::string& what) {
    if (error.empty()) error = "JSON at byte " + std::to_string(at_) + ": " + what;
    return false;
  }
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("an unknown word");
    at_ += word.size();
    return true;
  }
  // Returns an index, not a reference, because adding nested values may reallocate the vector.
  std::uint32_t Add(JsonKind kind) {
    JsonDocument::Value v;
    v.kind = kind;
    doc_.values_.push_back(v);
    return static_cast<std::uint32_t>(doc_.values_.size() - 1);
  }

  bool Value(int depth) {
    // The root is at depth 0 and each container adds one, which bounds the recursion and so the
    // stack a hostile nesting could use.
    if (depth > kMaxJsonDepth) return Fail("nested too deep");
    if (doc_.values_.size() >= kMaxJsonValues) return Fail("more values than a glTF file is read with");
    if (at_ >= text_.size()) return Fail("the text ends where a value should be");
    const char c = text_[at_];
    std::uint32_t index;
    if (c == '{' || c == '[') {
      const bool object = c == '{';
      index = Add(object ? JsonKind::Object : JsonKind::Array);
      ++at_;
      SkipSpace();
      const char close = object ? '}' : ']';
      // An empty container is accepted only here, right after its opening bracket. After a comma
      // another member or element must follow, so `[1,]` fails.
      if (at_ < text_.size() && text_[at_] == close) {
        ++at_;
      } else {
        for (;;) {
          if (object) {
            if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a member name");
            // The key is stored as an ordinary String value directly before its member's value;
            // Member and Keys rely on this alternation.
            if (!String()) return false;
            SkipSpace();
            if (at_ >= text_.size() || text_[at_] != ':') return Fail("expected ':'");
            ++at_;
            SkipSpace();
          }
          if (!Value(depth + 1)) return false;
          SkipSpace();
          if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            SkipSpace();
            continue;
          }
          if (at_ < text_.size() && text_[at_] == close) {
            ++at_;
            break;
          }
          return Fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
        }
      }
    } else if (c == '"') {
      // String sets its own `end`, so the shared line at the bottom is not needed.
      if (!String()) return false;
      return true;
    } else if (c == 't') {
      index = Add(JsonKind::True);
      if (!Literal("true")) return false;
    } else if (c == 'f') {
      index = Add(JsonKind::False);
      if (!Literal("false")) return false;
    } else if (c == 'n') {
      index = Add(JsonKind::Null);
      if (!Literal("null")) return false;
    } else {
      index = Add(JsonKind::Number);
      double value = 0;
      const char* begin = text_.data() + at_;
      const auto [stop, problem] = std::from_chars(begin, text_.data() + text_.size(), value);
      // from_chars also reads words such as "inf" and "nan", which JSON lacks: the first-character
      // test refuses those, and isfinite refuses "-inf". A number out of double's range, such as
      // 1e999, comes back as a problem.
      if (problem != std::errc() || !std::isfinite(value) || (*begin != '-' && (*begin < '0' || *begin > '9')))
        return Fail("a bad number");
      doc_.values_[index].number = value;
      at_ += static_cast<std::size_t>(stop - begin);
    }
    // Only now are all the contents appended, so the array's size is the index of whatever follows
    // this value.
    doc_.values_[index].end = static_cast<std::uint32_t>(doc_.values_.size());
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool Hex4(std::uint32_t& code) {
    // at_ never passes the end of the text, so the subtraction cannot wrap.
    if (text_.size() - at_ < 4) return Fail("a short \\u escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = HexDigit(text_[at_ + i]);
      if (d < 0) return Fail("a bad \\u escape");
      code = code * 16 + static_cast<std::uint32_t>(d);
    }
    at_ += 4;
    return true;
  }
  // Appends one code point as one to four bytes: 0x20AC takes the three-byte branch and gives E2
  // 82 AC.
  void PutUtf8(std::uint32_t code) {
    std::string& s = doc_.strings_;
    if (code < 0x80) {
      s.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      s.push_back(static_cast<char>(0xC0 | (code >> 6)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      s.push_back(static_cast<char>(0xE0 | (code >> 12)));
      s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xF0 | (code >> 18)));
      s.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  // A string value at the opening quote, decoded into the pool.
  bool String() {
    const std::uint32_t index = Add(JsonKind::String);
    ++at_;
    std::string& pool = doc_.strings_;
    // Strings lie in the pool back to back without separators, so each is found by its start and
    // size alone.
    const std::size_t begin = pool.size();
    for (;;) {
      if (at_ >= text_.size()) return Fail("the text ends inside a string");
      const char c = text_[at_++];
      if (c == '"') break;
      // The cast matters where char is signed: bytes of UTF-8 sequences would otherwise be
      // negative and be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
      if (c != '\\') {
        pool.push_back(c);
        continue;
      }
      if (at_ >= text_.size()) return Fail("the text ends inside a string");
      const char e = text_[at_++];
      switch (e) {
        case '"': case '\\': case '/': pool.push_back(e); break;
        case 'b': pool.push_back('\b'); break;
        case 'f': pool.push_back('\f'); break;
        case 'n': pool.push_back('\n'); break;
        case 'r': pool.push_back('\r'); break;
        case 't': pool.push_back('\t'); break;
        case 'u': {
          std::uint32_t code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            std::uint32_t low = 0;
            if (!Hex4(low)) return false;
            // A surrogate pair joins into one code point: D83D and DE00 give 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            if (low >= 0xDC00 && low < 0xE000) code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          PutUtf8(code);
          break;
        }
        default: return Fail("a bad escape in a string");
      }
    }
    // Offsets and sizes are stored in 32 bits, so a larger pool would truncate them.
    if (pool.size() - begin > 0xFFFFFFFFu || pool.size() > 0xFFFFFFFFu) return Fail("a string too long");
    JsonDocument::Value& v = doc_.values_[index];
    v.text_begin = static_cast<std::uint32_t>(begin);
    v.text_size = static_cast<std::uint32_t>(pool.size() - begin);
    v.end = index + 1;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  JsonDocument& doc_;
};

// On failure the partly filled document is dropped and `error` is set; on success `error` is left
// as it was.
std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error) {
  JsonDocument document;
  JsonParser parser(text, document);
  if (!parser.Document()) {
    error = parser.error;
    return std::nullopt;
  }
  return document;
}

// The view points into this document's pool, so it must not outlive the document. A value that is
// no string gives an empty view.
std::string_view JsonDocument::Text(std::uint32_t v) const {
  if (v == kNone || values_[v].kind != JsonKind::String) return {};
  return std::string_view(strings_).substr(values_[v].text_begin, values_[v].text_size);
}

// Searches linearly, and the first of duplicate keys wins. Since kNone is accepted and returned,
// lookups can be chained without testing each step.
std::uint32_t JsonDocument::Member(std::uint32_t v, std::string_view key) const {
  if (v == kNone || values_[v].kind != JsonKind::Object) return kNone;
  // The contents alternate: a key string, then its value and the value's contents.
  for (std::uint32_t k = v + 1; k < values_[v].end;) {
    const std::uint32_t value = k + 1;
    if (Text(k) == key) return value;
    // Jumps over everything nested in the value, so an inner object's keys are never matched.
    k = values_[value].end;
  }
  return kNone;
}

std::vector<std::uint32_t> JsonDocument::Elements(std::uint32_t v) const {
  std::vector<std::uint32_t> elements;
  if (v == kNone || values_[v].kind != JsonKind::Array) return elements;
  for (std::uint32_t e = v + 1; e < values_[v].end; e = values_[e].end) elements.push_back(e);
  return elements;
}

std::vector<std::string_view> JsonDocument::Keys(std::uint32_t v) const {
  std::vector<std::string_view> keys;
  if (v == kNone || values_[v].kind != JsonKind::Object) return keys;
  for (std::uint32_t k = v + 1; k < values_[v].end; k = values_[k + 1].end) keys.push_back(Text(k));
  return keys;
}

// Reads a whole number below `limit`, which is itself excluded. The fallback serves only an absent
// member and is not checked against `limit`; a member that is present but unfit fails even with a
// fallback.
bool JsonDocument::Index(std::uint32_t object, std::string_view key, std::uint64_t limit, std::uint64_t& out,
                         std::optional<std::uint64_t> fallback) const {
  const std::uint32_t v = Member(object, key);
  if (v == kNone) {
    if (!fallback) return false;
    out = *fallback;
    return true;
  }
  if (!IsNumber(v)) return false;
  const double d = Number(v);
  // With a limit of 3, 2 passes while -1, 2.5 and 3 fail. Testing before the cast matters, as
  // converting an out-of-range double to an integer is undefined.
  if (!(d >= 0) || d != std::floor(d) || d >= static_cast<double>(limit)) return false;
  out = static_cast<std::uint64_t>(d);
  return true;
}

}  // namespace varnel::mesh
