// The OBJ writer: the text is written into a block sized for the longest numbers, then trimmed
// to what was written.

#include "mesh/obj_writer.h"

#include <cassert>
#include <charconv>
#include <cstring>
#include <string_view>

namespace varnel::mesh {

namespace {

constexpr std::string_view kHeader = "# Varnel\n";
// "-1.17549435e-38" is the longest shortest form of a float; an index has at most 10 digits.
constexpr std::size_t kLongestFloat = 16;
constexpr std::size_t kLongestIndex = 10;
constexpr std::size_t kPointLineBound = 2 + 3 * (kLongestFloat + 1);
constexpr std::size_t kFaceLineBound = 2 + 3 * (kLongestIndex + 1);

}  // namespace

platform::FileImage ObjText(std::span<const math::Vec3> points, std::span<const Face> faces, platform::Memory& memory) {
  const std::size_t bound = kHeader.size() + points.size() * kPointLineBound + faces.size() * kFaceLineBound;
  platform::FileImage image;
  image.bytes = memory.ObtainElements<std::uint8_t>(bound);
  char* const begin = reinterpret_cast<char*>(image.bytes.data());
  char* out = begin;
  char* const end = begin + bound;
  std::memcpy(out, kHeader.data(), kHeader.size());
  out += kHeader.size();
  for (const math::Vec3& p : points) {
    *out++ = 'v';
    for (const float c : {p.x, p.y, p.z}) {
      *out++ = ' ';
      out = std::to_chars(out, end, c).ptr;
    }
    *out++ = '\n';
  }
  for (const Face& f : faces) {
    *out++ = 'f';
    for (int k = 0; k < 3; ++k) {
      assert(f[k] < points.size());
      *out++ = ' ';
      out = std::to_chars(out, end, std::uint64_t{f[k]} + 1).ptr;
    }
    *out++ = '\n';
  }
  image.size = static_cast<std::size_t>(out - begin);
  return image;
}

}  // namespace varnel::mesh
