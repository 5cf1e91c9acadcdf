// The OBJ walk over logical lines (a backslash before the line end joins the next line). Both
// passes parse every number and index, so that the counting pass finds every fault; a positive
// index may name a vertex of a later line, so those are checked against the total at the end.

#include "mesh/obj_reader.h"

#include <cstring>
#include <string>

#include "mesh/text_cursor.h"

namespace varnel::mesh {

namespace {

struct ObjWalk {
  std::uint64_t vertices = 0;   // `v` lines so far
  std::uint64_t triangles = 0;  // fan triangles so far
  std::uint64_t total_vertices = 0;  // the counting pass's total (known to the data pass)
  std::uint64_t largest_index = 0;   // the largest positive index, and its line
  std::size_t largest_index_line = 0;
  MeshSpans out;
  std::string error;
};

std::string LineError(std::size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// One corner's vertex number (0-based), or false for a bad index: 0, not a number, counting back
// past the first vertex, or (in the data pass) past the last.
bool CornerVertex(TextCursor& line, std::size_t number, ObjWalk& walk, std::uint32_t& vertex) {
  std::int64_t index = 0;
  if (!line.Integer(index, '/')) return false;
  line.Token();  // the rest of "v/vt/vn"
  std::int64_t resolved;
  if (index > 0) {
    resolved = index - 1;
    if (static_cast<std::uint64_t>(index) > walk.largest_index) {
      walk.largest_index = static_cast<std::uint64_t>(index);
      walk.largest_index_line = number;
    }
  } else if (index < 0) {
    resolved = static_cast<std::int64_t>(walk.vertices) + index;
  } else {
    return false;
  }
  if (resolved < 0 || (walk.total_vertices > 0 && static_cast<std::uint64_t>(resolved) >= walk.total_vertices))
    return false;
  vertex = static_cast<std::uint32_t>(resolved);
  return true;
}

template <bool kWrite>
bool ReadFace(TextCursor line, std::size_t number, ObjWalk& walk) {
  Fan fan;
  for (;;) {
    line.SkipBlanks();
    if (line.AtLineEnd() || line.Peek() == '#') break;
    std::uint32_t vertex = 0;
    if (!CornerVertex(line, number, walk, vertex)) {
      walk.error = LineError(number, "a corner's vertex index is not a number from 1 to the vertex count, or back from -1 "
                                     "to the first vertex");
      return false;
    }
    Face triangle;
    if (fan.Add(vertex, triangle)) {
      if constexpr (kWrite) {
        if (walk.triangles >= walk.out.faces.size()) return false;  // the passes always agree
        walk.out.faces[walk.triangles] = triangle;
      }
      ++walk.triangles;
    }
  }
  if (fan.corners < 3) {
    walk.error = LineError(number, "a face needs at least three corners");
    return false;
  }
  return true;
}

template <bool kWrite>
bool ReadLine(TextCursor line, std::size_t number, ObjWalk& walk) {
  line.SkipBlanks();
  if (line.AtWord("v")) {
    line.Advance(1);
    double xyz[3];
    for (double& v : xyz)
      if (!line.Number(v)) {
        walk.error = LineError(number, "a vertex needs three numbers");
        return false;
      }
    if constexpr (kWrite) {
      if (walk.vertices >= walk.out.vertices.size()) return false;  // the passes always agree
      walk.out.vertices[walk.vertices] = {FiniteCoordinate(xyz[0]), FiniteCoordinate(xyz[1]), FiniteCoordinate(xyz[2])};
    }
    ++walk.vertices;
    return true;
  }
  if (line.AtWord("f")) {
    line.Advance(1);
    return ReadFace<kWrite>(line, number, walk);
  }
  return true;  // comments, vt, vn, o, g, s, usemtl, l, p and the rest
}

template <bool kWrite>
bool Walk(std::span<const std::uint8_t> image, ObjWalk& walk) {
  const char* at = reinterpret_cast<const char*>(image.data());
  const char* const end = at + image.size();
  std::string joined;
  std::size_t number = 1;
  while (at < end) {
    const std::size_t first_number = number;
    const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    const char* line_end = newline ? newline : end;
    const char* stop = (line_end > at && line_end[-1] == '\r') ? line_end - 1 : line_end;
    bool ok;
    if (stop > at && stop[-1] == '\\') {
      // A continued line: the pieces joined with a blank, then read as one.
      joined.clear();
      for (;;) {
        const bool continues = stop > at && stop[-1] == '\\';
        joined.append(at, continues ? stop - 1 : stop);
        at = newline ? newline + 1 : end;
        ++number;
        if (!continues || at >= end) break;
        joined.push_back(' ');
        newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        line_end = newline ? newline : end;
        stop = (line_end > at && line_end[-1] == '\r') ? line_end - 1 : line_end;
      }
      ok = ReadLine<kWrite>(TextCursor(joined.data(), joined.data() + joined.size()), first_number, walk);
    } else {
      ok = ReadLine<kWrite>(TextCursor(at, stop), number, walk);
      at = newline ? newline + 1 : end;
      ++number;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace

MeshReadResult ReadObj(std::span<const std::uint8_t> image, const MeshPlacer& place) {
  ObjWalk count;
  if (!Walk<false>(image, count)) return ReadFailure(count.error);
  if (count.largest_index > count.vertices)
    return ReadFailure(LineError(count.largest_index_line, "the vertex index " + std::to_string(count.largest_index) +
                                                               " is past the " + std::to_string(count.vertices) + " vertices"));
  if (const std::string problem = CountsProblem(count.vertices, count.triangles); !problem.empty())
    return ReadFailure(problem);
  MeshReadResult result;
  result.ok = true;
  result.counts = {static_cast<std::uint32_t>(count.vertices), static_cast<std::uint32_t>(count.triangles)};
  const std::optional<MeshSpans> out = place(result.counts);
  if (!out) return result;
  ObjWalk data;
  data.total_vertices = count.vertices;
  data.out = *out;
  if (!Walk<true>(image, data)) return ReadFailure(data.error);
  return result;
}

}  // namespace varnel::mesh
