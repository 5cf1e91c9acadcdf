// A small JSON reader for the glTF reader: the whole text parsed into one flat array of values in
// document order (an array or object value is followed by its contents), with the strings decoded
// into one pool. Bounded: nesting at most 64 deep and at most kMaxJsonValues values, so that a
// hostile text costs at most a fixed multiple of its size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::mesh {

enum class JsonKind : std::uint8_t { Null, False, True, Number, String, Array, Object };

inline constexpr std::uint32_t kMaxJsonValues = 1u << 22;
inline constexpr int kMaxJsonDepth = 64;

class JsonDocument {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // The document, or nothing with the reason in `error`. The root is value 0.
  static std::optional<JsonDocument> Parse(std::string_view text, std::string& error);

  JsonKind Kind(std::uint32_t v) const { return values_[v].kind; }
  bool IsNumber(std::uint32_t v) const { return v != kNone && Kind(v) == JsonKind::Number; }
  double Number(std::uint32_t v) const { return values_[v].number; }
  // The decoded text of a string value (empty for other kinds).
  std::string_view Text(std::uint32_t v) const;
  // The value of an object's member, or kNone (also when v is kNone or not an object).
  std::uint32_t Member(std::uint32_t v, std::string_view key) const;
  // The elements of an array (empty when v is kNone or not an array).
  std::vector<std::uint32_t> Elements(std::uint32_t v) const;
  // The keys of an object's members.
  std::vector<std::string_view> Keys(std::uint32_t v) const;

  // A member read as a whole number in [0, limit), or `fallback` when absent; false when it is
  // present but not such a number.
  bool Index(std::uint32_t object, std::string_view key, std::uint64_t limit, std::uint64_t& out,
             std::optional<std::uint64_t> fallback = std::nullopt) const;

 private:
  struct Value {
    JsonKind kind = JsonKind::Null;
    std::uint32_t end = 0;    // the index just past this value and its contents
    std::uint32_t text_begin = 0, text_size = 0;  // strings: their bytes in the pool
    double number = 0;
  };
  friend class JsonParser;
  std::vector<Value> values_;
  std::string strings_;
};

}  // namespace varnel::mesh
