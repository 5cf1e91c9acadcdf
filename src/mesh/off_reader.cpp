// OFF, line by line: blank lines and lines starting with '#' are skipped wherever they are.

#include "mesh/off_reader.h"

#include <string>
#include <string_view>

#include "mesh/text_cursor.h"

namespace varnel::mesh {

namespace {

// The prefix letters before "OFF": texture coordinates (ST), colours (C), normals (N), a fourth
// coordinate (4) and a dimension (n).
bool KeywordParts(std::string_view word, bool& four, bool& n_dimensional) {
  // The length is tested first because size() - 3 is unsigned and would wrap for a shorter word.
  // The letters before the last three may come in any order: "STNOFF" passes, "4OFF" passes with
  // four set, "XOFF" fails.
  if (word.size() < 3 || word.substr(word.size() - 3) != "OFF") return false;
  four = n_dimensional = false;
  for (const char c : word.substr(0, word.size() - 3)) {
    if (c == '4') four = true;
    else if (c == 'n') n_dimensional = true;
    else if (c != 'S' && c != 'T' && c != 'C' && c != 'N') return false;
  }
  return true;
}

// The cursor moved to the start of the next line holding data (not blank, not a comment).
bool NextDataLine(TextCursor& text, std::size_t& line) {
  // Each line passed over adds one to line, so the number stays that of the line the cursor is on
  // and can go into error messages. False means the image ended first.
  for (;;) {
    text.SkipBlanks();
    if (text.at_end()) return false;
    if (!text.AtLineEnd() && text.Peek() != '#') return true;
    text.NextLine();
    ++line;
  }
}

std::string LineError(std::size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

struct OffWalk {
  std::uint64_t vertex_count = 0, face_count = 0;
  std::uint64_t triangles = 0;
  MeshSpans out;
  std::string error;
};

// From the keyword (after any comment lines) to the first vertex line: the counts. False with
// the reason.
bool ReadCounts(TextCursor& text, std::size_t& line, OffWalk& walk) {
  NextDataLine(text, line);
  bool four = false, n_dimensional = false;
  if (!KeywordParts(text.Token(), four, n_dimensional)) {
    walk.error = "it does not start with an OFF keyword";
    return false;
  }
  if (four || n_dimensional) {
    walk.error = "it is an OFF of other than three dimensions";
    return false;
  }
  text.SkipBlanks();
  if (text.AtWord("BINARY")) {
    walk.error = "binary OFF is not read";
    return false;
  }
  // Counts on the keyword's own line, as in "OFF 8 6 12", are read from where the cursor stands;
  // only when nothing or a comment follows the keyword does the cursor go on to a later line.
  if (text.AtLineEnd() || text.Peek() == '#') {
    text.NextLine();
    ++line;
    if (!NextDataLine(text, line)) {
      walk.error = "it ends before the vertex and face counts";
      return false;
    }
  }
  std::int64_t v = 0, f = 0, e = 0;
  if (!text.Integer(v) || !text.Integer(f) || v < 0 || f < 0) {
    walk.error = LineError(line, "expected the vertex, face and edge counts");
    return false;
  }
  text.Integer(e);  // the edge count is optional and unused
  text.NextLine();
  ++line;
  walk.vertex_count = static_cast<std::uint64_t>(v);
  walk.face_count = static_cast<std::uint64_t>(f);
  // Each vertex line takes at least "0 0 0\n", each face line "0\n" (one byte less at the end).
  std::uint64_t needed = 0, face_bytes = 0;
  // For 8 vertices and 6 faces, 8 * 6 + 6 * 2 = 60, so at least 59 bytes must remain. A product or
  // sum that overflows is refused too, and counts that pass keep the vertex and face loops in Walk
  // in proportion to the file.
  if (__builtin_mul_overflow(walk.vertex_count, 6, &needed) || __builtin_mul_overflow(walk.face_count, 2, &face_bytes) ||
      __builtin_add_overflow(needed, face_bytes, &needed) || needed > text.remaining() + 1) {
    walk.error = "its counts of " + std::to_string(v) + " vertices and " + std::to_string(f) +
                 " faces are more than its " + std::to_string(text.remaining()) + " remaining bytes can hold";
    return false;
  }
  return true;
}

// Both passes run this same code with the same checks, so the second finds as many triangles as
// the first, and walk.triangles, which is also the next place to write, stays within spans sized
// from the first count.
template <bool kWrite>
bool Walk(std::span<const std::uint8_t> image, OffWalk& walk) {
  TextCursor text(image);
  std::size_t line = 1;
  if (!ReadCounts(text, line, walk)) return false;
  // The loop's step goes to the next line whatever is left on this one, which is how values after
  // the position are dropped.
  for (std::uint64_t i = 0; i < walk.vertex_count; ++i, text.NextLine(), ++line) {
    if (!NextDataLine(text, line)) {
      walk.error = "it ends after " + std::to_string(i) + " of its " + std::to_string(walk.vertex_count) + " vertices";
      return false;
    }
    double xyz[3];
    for (double& c : xyz)
      if (!text.Number(c, '#')) {
        walk.error = LineError(line, "a vertex needs three numbers");
        return false;
      }
    if constexpr (kWrite) walk.out.vertices[i] = {FiniteCoordinate(xyz[0]), FiniteCoordinate(xyz[1]), FiniteCoordinate(xyz[2])};
  }
  for (std::uint64_t j = 0; j < walk.face_count; ++j, text.NextLine(), ++line) {
    if (!NextDataLine(text, line)) {
      walk.error = "it ends after " + std::to_string(j) + " of its " + std::to_string(walk.face_count) + " faces";
      return false;
    }
    std::int64_t n = 0;
    if (!text.Integer(n, '#') || n < 0) {
      walk.error = LineError(line, "a face starts with its number of corners");
      return false;
    }
    // A new fan for each face keeps the corners of different faces apart. n is not checked against
    // the bytes, but nothing is sized from it, and a corner that cannot be read ends the walk with
    // an error.
    Fan fan;
    for (std::int64_t k = 0; k < n; ++k) {
      std::int64_t index = 0;
      if (!text.Integer(index, '#') || index < 0 || static_cast<std::uint64_t>(index) >= walk.vertex_count) {
        walk.error = LineError(line, "a face's corner is not a vertex index below " + std::to_string(walk.vertex_count));
        return false;
      }
      Face triangle;
      if (fan.Add(static_cast<std::uint32_t>(index), triangle)) {
        if constexpr (kWrite) walk.out.faces[walk.triangles] = triangle;
        ++walk.triangles;
      }
    }
  }
  return true;
}

}  // namespace

// The 4 and n prefixes are accepted here as well, so that ReadOff can be given such a file and
// name the reason for refusing it.
bool LooksLikeOff(std::span<const std::uint8_t> image) {
  TextCursor text(image);
  std::size_t line = 1;
  NextDataLine(text, line);
  bool four = false, n_dimensional = false;
  return KeywordParts(text.Token(), four, n_dimensional);
}

MeshReadResult ReadOff(std::span<const std::uint8_t> image, const MeshPlacer& place) {
  OffWalk count;
  if (!Walk<false>(image, count)) return ReadFailure(count.error);
  if (std::string problem = CountsProblem(count.vertex_count, count.triangles); !problem.empty())
    return ReadFailure(problem);
  MeshReadResult result;
  result.ok = true;
  result.counts = {static_cast<std::uint32_t>(count.vertex_count), static_cast<std::uint32_t>(count.triangles)};
  const std::optional<MeshSpans> out = place(result.counts);
  // Without spans to write into, the result still says ok and carries the counts found.
  if (!out) return result;
  OffWalk data;
  data.out = *out;
  if (!Walk<true>(image, data)) return ReadFailure(data.error);
  return result;
}

}  // namespace varnel::mesh
