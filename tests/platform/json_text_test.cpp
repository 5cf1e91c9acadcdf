// JSON text: every byte string becomes a valid JSON string; objects keep their members' order.

#include "platform/json_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::platform {
namespace {

TEST(AppendJsonString, EscapesWhatJsonNeedsAndReplacesInvalidUtf8) {
  struct Case {
    const char* name;
    // Held as std::string because a case may contain NUL: built with an explicit length of 3,
    // "a\0b" keeps its last two bytes, which a bare literal would lose.
    std::string bytes;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"plain", "torus.3ds", R"("torus.3ds")"},
      {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
      {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other control bytes and DEL", std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {"a NUL byte", std::string("a\0b", 3), R"("a\u0000b")"},
      {"valid two, three and four byte forms", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
       "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
      {"the last code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
      {"a stray continuation byte", "a\x80z", R"("a\ufffdz")"},
      {"a Latin-1 byte", "caf\xe9.ply", R"("caf\ufffd.ply")"},
      {"an overlong slash", "\xc0\xaf", R"("\ufffd\ufffd")"},
      {"an overlong three-byte form", "\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd")"},
      {"a surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"a cut sequence at the end", "x\xe2\x82", R"("x\ufffd\ufffd")"},
      {"a cut sequence before ASCII", "\xe2\x82x", R"("\ufffd\ufffdx")"},
      {"FF", "\xff", R"("\ufffd")"},
      {"empty", "", R"("")"},
  };
  for (const Case& c : cases) {
    // The text already in the string must survive, which shows that the call appends rather than
    // assigns.
    std::string out = "<";
    AppendJsonString(out, c.bytes);
    EXPECT_EQ(out, "<" + c.json) << c.name;
  }
}

TEST(JsonObject, MembersInOrderWithNumbersBoolsAndNulls) {
  JsonObject o;
  o.String("file", "a\"b").Number("faces", std::uint32_t{12}).Number("euler", std::int64_t{-2});
  // JSON has no literal for NaN or infinity, so both are expected as null.
  o.Number("area", 0.1).Number("big", 1e300).Number("nan", std::nan("")).Number("inf", INFINITY);
  // An empty optional keeps its key and writes null, while one holding false writes false, so
  // unknown and no stay distinct.
  o.Bool("watertight", true).Optional("genus", std::optional<std::int64_t>()).Optional("oriented", std::optional<bool>(false));
  // Raw text goes in unquoted, so the caller must pass valid JSON; through String this would
  // become "[]" in quotes.
  o.Raw("files", "[]");
  EXPECT_EQ(o.Text(),
            R"({"file":"a\"b","faces":12,"euler":-2,"area":0.1,"big":1e+300,"nan":null,"inf":null,)"
            R"("watertight":true,"genus":null,"oriented":false,"files":[]})");
  EXPECT_EQ(JsonObject().Text(), "{}");
  const std::string names[] = {"a", "b\\"};
  EXPECT_EQ(JsonStringArray(names, names + 2), R"(["a","b\\"])");
}

}  // namespace
}  // namespace varnel::platform
