// The ASC walk, shared by the counting and the data pass.
//
// Header: "Vertices", the first digit run after it (V); then "Face", the first digit run after
// it (F). After the face count, the vertex list line ("Vert"), then V entries, each found as the
// next "Vert" with its letters 'X', 'Y', 'Z' each followed by a number; then the face list line
// ("Face"), then F entries, each the next "Face", its face number and three further digit runs,
// the vertex indices.
//
// A short or lying image: the walk stops at the first entry it cannot complete before the image
// ends and keeps the complete entries before it. When the vertex list stops early, the search
// for the face list goes on from the last complete vertex, so a header that overstates V still
// gives the faces of the file; faces that index a vertex not read are dropped.

#include "mesh/asc_reader.h"

#include <cfloat>
#include <cstring>
#include <string_view>

#include "mesh/byte_cursor.h"

namespace varnel::mesh {

namespace {

constexpr std::size_t npos = ByteCursor::npos;
constexpr int kMaxCountDigits = 9;
constexpr int kMaxFractionDigits = 7;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu;
constexpr char kAxisLetters[3] = {'X', 'Y', 'Z'};

bool IsDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }
bool StartsNumber(std::uint8_t b) { return IsDigit(b) || b == '.' || b == '-'; }

// An unsigned count or index at `begin` (a digit): up to 9 digits. `last` receives the offset of
// its last digit.
std::uint32_t ReadCount(const ByteCursor& text, std::size_t begin, std::size_t& last) {
  std::uint32_t value = 0;
  std::size_t i = begin;
  for (int k = 0; k < kMaxCountDigits && i < text.size() && IsDigit(text.ByteAt(i)); ++k, ++i)
    value = value * 10 + (text.ByteAt(i) - '0');
  last = i - 1;
  return value;
}

// Offset after the next occurrence of `word` at or after `from` and the first digit after it:
// the count there, or false when either is missing.
bool ReadCountAfter(const ByteCursor& text, std::string_view word, std::size_t from, std::uint32_t& value,
                    std::size_t& last) {
  const std::size_t at = text.Find(word, from);
  if (at == npos) return false;
  const std::size_t digit = text.FindIf(IsDigit, at + word.size());
  if (digit == npos) return false;
  value = ReadCount(text, digit, last);
  return true;
}

struct Destinations {
  std::span<math::Vec3> vertices;
  std::span<Face> faces;
  bool writes = false;
};

ObjectScan Walk(std::span<const std::uint8_t> image, const Destinations& out) {
  ObjectScan scan;
  const ByteCursor text(image);
  std::uint32_t header_vertices = 0, header_faces = 0;
  std::size_t last = 0;
  if (!ReadCountAfter(text, "Vertices", 0, header_vertices, last)) return scan;
  if (!ReadCountAfter(text, "Face", last + 1, header_faces, last)) return scan;
  scan.is_object = true;

  // The vertex list line, then the entries.
  std::size_t position = text.Find("Vert", last + 1);
  std::uint32_t v = 0;
  for (; position != npos && v < header_vertices; ++v) {
    if (out.writes && v >= out.vertices.size()) break;
    std::size_t at = text.Find("Vert", position + 1);
    if (at == npos) break;
    float xyz[3];
    bool complete = true;
    for (int axis = 0; axis < 3 && complete; ++axis) {
      const std::size_t letter = text.Find(std::string_view(&kAxisLetters[axis], 1), at + 1);
      const std::size_t number = letter == npos ? npos : text.FindIf(StartsNumber, letter + 1);
      if (number == npos) {
        complete = false;
        break;
      }
      xyz[axis] = ReadAscReal(image, number);
      at = number;
    }
    if (!complete) break;
    if (out.writes) out.vertices[v] = math::Vec3{xyz[0], xyz[1], xyz[2]};
    position = at;
  }
  scan.counts.vertex_count = v;
  if (out.writes && v < out.vertices.size()) std::memcpy(static_cast<void*>(&out.vertices[v]), &kAllOnes, sizeof kAllOnes);

  // The face list line, then the entries.
  if (position != npos) position = text.Find("Face", position + 1);
  std::uint32_t f = 0;
  if (position != npos) {
    for (std::uint32_t j = 0; j < header_faces; ++j) {
      const std::size_t at = text.Find("Face", position + 1);
      const std::size_t number = at == npos ? npos : text.FindIf(IsDigit, at + 4);
      if (number == npos) break;
      std::size_t cur = text.FindIf([](std::uint8_t b) { return !IsDigit(b); }, number);
      cur = (cur == npos ? text.size() : cur) - 1;  // the face number's last digit
      std::uint32_t index[3];
      bool complete = true;
      for (int k = 0; k < 3; ++k) {
        const std::size_t digit = text.FindIf(IsDigit, cur + 1);
        if (digit == npos) {
          complete = false;
          break;
        }
        index[k] = ReadCount(text, digit, last);
        cur = last + 2;
      }
      if (!complete) break;
      // The next entry's search starts right after the third index: two bytes on would step
      // into a "Face" that follows a bare index and a single line-feed.
      position = last;
      if (index[0] >= v || index[1] >= v || index[2] >= v) continue;
      if (out.writes) {
        if (f >= out.faces.size()) break;
        out.faces[f] = Face{{index[0], index[1], index[2]}};
      }
      ++f;
    }
  }
  scan.counts.face_count = f;
  if (out.writes && f < out.faces.size()) out.faces[f][0] = kAllOnes;
  return scan;
}

}  // namespace

float ReadAscReal(std::span<const std::uint8_t> text, std::size_t begin, std::size_t* end) {
  std::size_t i = begin;
  const ByteCursor bytes(text);
  const auto at = [&](std::size_t k) { return bytes.ByteAt(k); };
  const bool negative = at(i) == '-';
  if (negative) ++i;
  long double value = 0;
  while (IsDigit(at(i))) value = value * 10 + (at(i++) - '0');
  if (at(i) == '.') {
    ++i;
    long double scale = 1;
    for (int k = 1; IsDigit(at(i)); ++k, ++i) {
      if (k > kMaxFractionDigits) continue;  // read over, not used
      scale *= 10;
      value += (at(i) - '0') / scale;
    }
  }
  if (end) *end = i;
  if (value > FLT_MAX) value = FLT_MAX;  // also catches an accumulation that overflowed
  return static_cast<float>(negative ? -value : value);
}

ObjectScan CountAsc(std::span<const std::uint8_t> image) { return Walk(image, {}); }

ObjectCounts ReadAsc(std::span<const std::uint8_t> image, std::span<math::Vec3> vertices, std::span<Face> faces) {
  return Walk(image, {vertices, faces, true}).counts;
}

}  // namespace varnel::mesh
