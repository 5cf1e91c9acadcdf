// STL: binary records read through the byte cursor, ASCII lines through the text cursor; both
// fill one scratch array of corners and one of triangles (as corner numbers), which the weld then
// turns into vertices and faces.
//
// ASCII layout, one keyword a line: "solid NAME", then per facet "facet normal x y z", "outer
// loop", "vertex x y z" (three or more), "endloop", "endfacet", and "endsolid NAME". Several solids
// in one file become one object. Keywords are read in any letter case ("SOLID", "Facet Normal"),
// as exporters write them. The normals are not read (the system computes its own).

#include "mesh/stl_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "mesh/byte_cursor.h"
#include "mesh/position_weld.h"
#include "mesh/text_cursor.h"

namespace varnel::mesh {

namespace {

constexpr std::size_t kBinaryPrefixBytes = kStlHeaderBytes + 4;

bool StartsWithSolid(std::span<const std::uint8_t> image) {
  TextCursor text(image);
  text.SkipSpace();
  return text.AtWordAnyCase("solid");
}

std::uint64_t DeclaredTriangles(std::span<const std::uint8_t> image) {
  ByteCursor cursor(image);
  cursor.Skip(kStlHeaderBytes);
  return cursor.U32le();
}

// Welds the corners and places the object. Triangle t is corners 3t, 3t + 1, 3t + 2 when
// `fans` is empty (binary), else the corner numbers fans[t].
MeshReadResult WeldAndPlace(std::span<math::Vec3> corners, std::span<std::uint32_t> corner_of, std::size_t triangle_count,
                            std::span<const Face> fans, platform::Memory& memory, const MeshPlacer& place) {
  const std::optional<std::uint32_t> welded = WeldEqualPositions(corners, corner_of, kMaxObjectCount, memory);
  if (!welded) return ReadFailure(CountsProblem(std::uint64_t{kMaxObjectCount} + 1, triangle_count));
  MeshReadResult result;
  result.ok = true;
  result.counts = {*welded, static_cast<std::uint32_t>(triangle_count)};
  const std::optional<MeshSpans> out = place(result.counts);
  if (!out) return result;
  std::copy_n(corners.data(), result.counts.vertex_count, out->vertices.data());
  for (std::size_t t = 0; t < triangle_count; ++t)
    for (int k = 0; k < 3; ++k) {
      const std::size_t corner = fans.empty() ? 3 * t + k : fans[t][k];
      out->faces[t][k] = corner_of[corner];
    }
  return result;
}

MeshReadResult ReadBinary(std::span<const std::uint8_t> image, platform::Memory& memory, const MeshPlacer& place) {
  const std::uint64_t n = DeclaredTriangles(image);
  if (const std::string problem = CountsProblem(3 * n, n); !problem.empty()) return ReadFailure(problem);
  // IsBinaryStl checked 84 + 50 n bytes against the image, so these blocks are bounded by it.
  const std::size_t corner_count = 3 * static_cast<std::size_t>(n);
  platform::Block<math::Vec3> corners = memory.ObtainElements<math::Vec3>(corner_count);
  platform::Block<std::uint32_t> corner_of = memory.ObtainElements<std::uint32_t>(corner_count);
  ByteCursor cursor(image);
  cursor.Skip(kBinaryPrefixBytes);
  for (std::size_t t = 0; t < n; ++t) {
    cursor.Skip(12);  // the facet normal
    for (int k = 0; k < 3; ++k) {
      math::Vec3& p = corners[3 * t + k];
      p.x = FiniteCoordinate(cursor.F32le());
      p.y = FiniteCoordinate(cursor.F32le());
      p.z = FiniteCoordinate(cursor.F32le());
    }
    cursor.Skip(2);  // the attribute word
  }
  return WeldAndPlace({corners.data(), corner_count}, {corner_of.data(), corner_count}, n, {}, memory, place);
}

// The ASCII walk; counts corners and triangles, and with destinations also writes them.
struct AsciiWalk {
  std::uint64_t corners = 0;
  std::uint64_t triangles = 0;
  std::string error;
};

bool Is(std::string_view word, std::string_view keyword) { return TextCursor::SameWordAnyCase(word, keyword); }

std::string LineError(std::size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

AsciiWalk WalkAscii(std::span<const std::uint8_t> image, std::span<math::Vec3> corners, std::span<Face> fans) {
  AsciiWalk walk;
  TextCursor text(image);
  bool in_loop = false;
  std::uint64_t loop_first = 0;
  for (std::size_t line = 1; !text.at_end(); ++line, text.NextLine()) {
    text.SkipBlanks();
    if (text.AtLineEnd()) continue;
    const std::string_view word = text.Token();
    if (Is(word, "vertex")) {
      if (!in_loop) {
        walk.error = LineError(line, "a vertex outside an outer loop");
        return walk;
      }
      double xyz[3];
      for (double& v : xyz)
        if (!text.Number(v)) {
          walk.error = LineError(line, "a vertex needs three numbers");
          return walk;
        }
      if (!corners.empty())
        corners[walk.corners] = {FiniteCoordinate(xyz[0]), FiniteCoordinate(xyz[1]), FiniteCoordinate(xyz[2])};
      ++walk.corners;
    } else if (Is(word, "outer")) {
      text.SkipBlanks();
      if (!Is(text.Token(), "loop") || in_loop) {
        walk.error = LineError(line, "expected \"outer loop\" after a facet");
        return walk;
      }
      in_loop = true;
      loop_first = walk.corners;
    } else if (Is(word, "endloop")) {
      const std::uint64_t k = walk.corners - loop_first;
      if (!in_loop || k < 3) {
        walk.error = LineError(line, "a loop needs at least three vertices");
        return walk;
      }
      in_loop = false;
      // A loop of k corners is a fan of k - 2 triangles around its first corner.
      Fan fan;
      for (std::uint64_t j = 0; j < k; ++j) {
        Face triangle;
        if (fan.Add(static_cast<std::uint32_t>(loop_first + j), triangle)) {
          if (!fans.empty()) fans[walk.triangles] = triangle;
          ++walk.triangles;
        }
      }
    } else if (!Is(word, "solid") && !Is(word, "endsolid") && !Is(word, "facet") && !Is(word, "endfacet")) {
      std::string what(word.substr(0, 32));
      walk.error = LineError(line, "\"" + what + "\" is not an STL keyword");
      return walk;
    }
  }
  if (in_loop) walk.error = "the file ends inside a loop";
  return walk;
}

MeshReadResult ReadAscii(std::span<const std::uint8_t> image, platform::Memory& memory, const MeshPlacer& place) {
  const AsciiWalk count = WalkAscii(image, {}, {});
  if (!count.error.empty()) return ReadFailure(count.error);
  // Every corner is a line of the file, so the counts are bounded by its size.
  if (const std::string problem = CountsProblem(count.corners, count.triangles); !problem.empty())
    return ReadFailure(problem);
  const std::size_t corner_count = count.corners, triangle_count = count.triangles;
  platform::Block<math::Vec3> corners = memory.ObtainElements<math::Vec3>(corner_count);
  platform::Block<std::uint32_t> corner_of = memory.ObtainElements<std::uint32_t>(corner_count);
  platform::Block<Face> fans = memory.ObtainElements<Face>(triangle_count);
  WalkAscii(image, {corners.data(), corner_count}, {fans.data(), triangle_count});
  return WeldAndPlace({corners.data(), corner_count}, {corner_of.data(), corner_count}, triangle_count,
                      {fans.data(), triangle_count}, memory, place);
}

}  // namespace

bool IsBinaryStl(std::span<const std::uint8_t> image) {
  if (image.size() < kBinaryPrefixBytes) return false;
  const std::uint64_t needed = kBinaryPrefixBytes + kStlTriangleBytes * DeclaredTriangles(image);
  return image.size() == needed || (image.size() > needed && !StartsWithSolid(image));
}

bool LooksLikeStl(std::span<const std::uint8_t> image) { return IsBinaryStl(image) || StartsWithSolid(image); }

MeshReadResult ReadStl(std::span<const std::uint8_t> image, platform::Memory& memory, const MeshPlacer& place) {
  if (IsBinaryStl(image)) return ReadBinary(image, memory, place);
  if (StartsWithSolid(image)) return ReadAscii(image, memory, place);
  if (image.size() < kBinaryPrefixBytes) return ReadFailure("it is too short for a binary STL and does not start with \"solid\"");
  const std::uint64_t n = DeclaredTriangles(image);
  return ReadFailure("its header declares " + std::to_string(n) + " triangles, which need " +
                     std::to_string(kBinaryPrefixBytes + kStlTriangleBytes * n) + " bytes, but it has " +
                     std::to_string(image.size()));
}

}  // namespace varnel::mesh
